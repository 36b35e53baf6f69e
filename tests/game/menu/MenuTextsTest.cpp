/*
 * Checks that the menu's texts follow the chosen language, both when a stored choice is read at
 * start-up and when a button on the language screen is tapped. The expected strings come mostly
 * from L::texts, which a pick reloads, so the tests first make sure that the selected language has
 * changed. A text component holds the string as given and may display it upper-cased; the two are
 * compared separately. Preferences that should shape the menu are set before OpenMenu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Unicode.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/state/NotificationsManager.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageCodes.h"
#include "game/state/LanguageManager.h"
#include "game/state/TipsManager.h"
#include "tests/game/menu/MapFixture.h"

namespace {

using G = game::GlobalVariables;
using L = game::LanguageManager;
using game::LanguageCodes;

// The menu's texts and the language screen, reached by taps from the start screen.
class MenuTextsTest : public menu_tests::MapFixture {
protected:
    // Hides the base fixture's version and loads the first scene as well, so a test calls only
    // this. A stored language must be set beforehand, for start-up to read it.
    void OpenMenu() {
        world().LoadScene("Splash");
        world().StepFrames(2);
        world().LoadScene("MainMenu");
        world().StepSeconds(1.5);
    }
    // The key is written after the base set-up and before any scene loads, so every test here
    // starts as a returning player.
    void SetUp() override {
        MapFixture::SetUp();
        engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
    }
    // The look is the name of the animator state on the button's first child: LanguageON for the
    // selected language, LanguageOFF for the others.
    std::string Look(std::string_view code) {
        return LanguageButton(code)->GetChild(0)->GetComponent<engine::Animator>()->GetCurrentStateName();
    }
    // Collects the texts of the notifications asked of the plugin, in request order. The text is
    // the second argument, so requests with fewer are passed over instead of being read out of
    // range.
    std::vector<std::string> Scheduled() {
        std::vector<std::string> texts;
        for (const auto& r : plugin().requests())
            if (r.method == "SendNotification" && r.args.size() > 1) texts.push_back(r.args[1].text());
        return texts;
    }
};

// Driven from the language table, so a language added there without a button fails at its own
// trace. The stored code is German, which a menu that ignored the preference would be unlikely to
// select.
TEST_F(MenuTextsTest, EveryLanguageButtonShowsItsOwnNameAndOnlyTheStoredOneIsSelectedAtCreation) {
    engine::PlayerPrefs::SetString("SelectedLanguage", "de");
    OpenMenu();
    ASSERT_EQ(L::selectedLanguage, "de");
    ASSERT_EQ(R().languageButtonsHolder->childCount(), 15);
    for (const auto& language : LanguageCodes::kMenuOrder) {
        SCOPED_TRACE(std::string(language.code));
        engine::GameObject* button = LanguageButton(language.code);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Find("Text")->GetComponent<engine::Text>()->displayedText(), language.ownName);
        EXPECT_EQ(Look(language.code), language.code == "de" ? "LanguageON" : "LanguageOFF");
    }
}

// A holder tagged "UpperCase" shows its text upper-cased by the rules of the language picked;
// an untagged one shows it as it stands.
TEST_F(MenuTextsTest, PickingALanguageUpperCasesTaggedHoldersByThatLanguagesRules) {
    OpenMenu();
    OpenLanguageScreen();
    struct Row {
        const char* code;
        const char* yesShown;
    };
    for (const Row& row : {Row{"ru", "ДА"}, Row{"tr", "EVET"}, Row{"de", "JA"}, Row{"en", "YES"}}) {
        SCOPED_TRACE(row.code);
        Pick(row.code);
        // The expected texts below come from the loaded table, so a pick that did nothing would
        // make them agree in the old language. This stops the test first.
        ASSERT_EQ(L::selectedLanguage, row.code);
        engine::Text* yes = R().crosspromotionCharacterYesButtonText.get();
        ASSERT_TRUE(yes->gameObject()->CompareTag("UpperCase"));
        // The tag changes only what is displayed; the stored text stays as the table has it.
        EXPECT_EQ(yes->text(), L::texts.yes);
        EXPECT_EQ(yes->displayedText(), row.yesShown);
        const engine::Text* tutorials = R().resetAllTutorialsButtonText.get();
        // The language code goes into the upper-casing because the rules differ by language, as
        // the Turkish row shows.
        EXPECT_EQ(tutorials->displayedText(), engine::UpperCase(L::texts.resetAllTutorials, row.code));
        engine::Text* plain = R().rateTakeMomentToReviewText.get();
        ASSERT_FALSE(plain->gameObject()->CompareTag("UpperCase"));
        EXPECT_EQ(plain->displayedText(), L::texts.pleaseTakeMomentToReview);
        if (std::string(row.code) == "tr") {
            // Turkish keeps the dot: i becomes İ, not I.
            ASSERT_NE(L::texts.resetAllTutorials.find('i'), std::string::npos);
            EXPECT_NE(tutorials->displayedText().find("İ"), std::string::npos) << tutorials->displayedText();
        }
    }
}

TEST_F(MenuTextsTest, ALanguageButtonSwapsTheLooksAndReloadsTextsTipsAndReminders) {
    OpenMenu();
    auto* blackboard = G::globalVariables.get();
    auto* tips = blackboard->GetComponent<game::TipsManager>();
    auto* reminders = blackboard->GetComponent<game::NotificationsManager>();
    // These are copies, so they keep the English lists when the managers reload their own.
    const std::vector<std::string> englishTips = tips->tips;
    const std::vector<std::string> englishReminders = reminders->listOfNotificationTexts;
    ASSERT_FALSE(englishTips.empty());
    ASSERT_FALSE(englishReminders.empty());
    OpenLanguageScreen();
    ASSERT_EQ(Look("en"), "LanguageON");

    Pick("ru");
    EXPECT_EQ(Look("en"), "LanguageOFF");
    EXPECT_EQ(Look("ru"), "LanguageON");
    EXPECT_EQ(L::selectedLanguage, "ru");
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedLanguage"), "ru");
    EXPECT_NE(tips->tips, englishTips);
    EXPECT_NE(reminders->listOfNotificationTexts, englishReminders);
    // Each reminder text needs a time to go with it, so a reload must keep the two lists equally
    // long.
    EXPECT_EQ(reminders->listOfNotificationTexts.size(), reminders->listOfTimes.size());
    // The screen in view and the ones behind it changed at once.
    EXPECT_EQ(R().selectYourLanguageText->displayedText(), engine::UpperCase(L::texts.selectYourLanguage, "ru"));
    EXPECT_EQ(Settings("Title")->GetComponent<engine::Text>()->text(), L::texts.settings);
    EXPECT_EQ(Settings("Switches/LanguageButton/Label")->GetComponent<engine::Text>()->text(), L::texts.language);
    EXPECT_EQ(R().startButton->gameObject()->Find("Text")->GetComponent<engine::Text>()->text(), L::texts.play);
    EXPECT_EQ(R().dailyRewardHeaderText->text(), L::texts.dailyReward);

    // What a phone would show once the game goes to the background is Russian too.
    plugin().ClearRequests();
    // Pausing is what schedules the reminders. Requests made before it were cleared, so the next
    // check sees only this batch, in full and in order.
    world().engine().ApplicationPause(true);
    EXPECT_EQ(Scheduled(), reminders->listOfNotificationTexts);
    world().engine().ApplicationPause(false);

    // The language already picked: off, then on again, and everything read once more.
    tips->tips.clear();
    Pick("ru");
    EXPECT_EQ(Look("ru"), "LanguageON");
    EXPECT_FALSE(tips->tips.empty());
}

TEST_F(MenuTextsTest, TheCardsNameTheirWorldTheirModeAndTheirLock) {
    engine::PlayerPrefs::SetString("SelectedLanguage", "fr");
    OpenMenu();
    ASSERT_GE(G::state.levels.levelTypes.size(), 2u);
    // The two flags keep the checks inside the conditions below from passing merely because no
    // card met them.
    bool sawStory = false, sawLockedLevel = false;
    for (size_t w = 0; w < G::state.levels.levelTypes.size(); ++w) {
        auto* world = R().worldsScrollRectHolder->GetChild(static_cast<int>(w))->GetComponent<game::WorldInterface>();
        // The first level's star count decides for the whole world: zero or more is open, negative
        // is locked. A locked world shows no number.
        const bool open = G::state.levels.levelStars[w][0] >= 0;
        SCOPED_TRACE("world " + std::to_string(w + 1));
        if (open) {
            EXPECT_EQ(world->worldUnlockedHeaderText->text(), L::texts.world);
            EXPECT_EQ(world->worldNumberText->text(), std::to_string(w + 1));
        } else {
            EXPECT_EQ(world->worldLockedHeaderText->text(), L::texts.locked);
            EXPECT_EQ(world->worldNumberText->text(), "");
        }
        for (size_t l = 0; l < G::state.levels.levelTypes[w].size(); ++l) {
            // Names count from 1 and the tables from 0: w = 0 and l = 2 look for
            // LevelsHolder1/Holder/Level3.
            engine::GameObject* card = R().levelsScrollRectsHolder->Find("LevelsHolder" + std::to_string(w + 1) + "/Holder/Level" +
                                                                          std::to_string(l + 1));
            auto* face = card->GetComponent<game::LevelInterface>();
            const int mode = G::state.levels.levelTypes[w][l];
            // ModeName gives a null pointer for a mode it does not know, so each mode in the level
            // tables must be a known one for this to be read.
            EXPECT_EQ(face->levelUnlockedHeaderText->text(), *game::LevelSelectManager::ModeName(mode)) << l;
            EXPECT_EQ(face->remainingPointsToNextStarText->text(), L::texts.pointsToNextStar);
            // The two hint texts are expected on every card, open or locked, so a card that
            // changes state later already has them in the right language.
            EXPECT_EQ(face->youNeed3StarsText->text(), L::texts.youNeed3StarsToUnlockThisLevel);
            if (G::state.levels.levelStars[w][l] < 0) {
                EXPECT_EQ(face->levelLockedHeaderText->text(), L::texts.locked);
                sawLockedLevel = true;
            }
            if (mode == G::kStoryMode) {
                EXPECT_EQ(face->levelUnlockedHeaderText->text(), L::texts.story);
                sawStory = true;
            }
        }
    }
    EXPECT_TRUE(sawStory && sawLockedLevel) << "the shipped map has both";
    // Numbers outside the known modes, above or below, give null rather than some default name.
    EXPECT_EQ(game::LevelSelectManager::ModeName(11), nullptr);
    EXPECT_EQ(game::LevelSelectManager::ModeName(-1), nullptr);
}

// With the reward already taken, the menu removes the social button and its reference is empty.
// Changing the language must get past that gap and still reach the remaining texts, such as the
// reset question and the rate button.
TEST_F(MenuTextsTest, TheTextsChangeLanguageAfterTheSocialButtonIsGone) {
    engine::PlayerPrefs::SetInt("AlreadyLiked", 7);
    OpenMenu();
    ASSERT_FALSE(R().likeOnFacebookHolder) << "the reward was taken: the button went";
    OpenLanguageScreen();
    Pick("it");
    EXPECT_EQ(L::selectedLanguage, "it");
    EXPECT_EQ(R().resetProgressContentText->text(), L::texts.areYouSureYouWantToResetProgress);
    // This holder is displayed in upper case, so the expected text goes through the Italian rules,
    // while the reset question is compared as stored.
    EXPECT_EQ(R().rateButtonText->displayedText(), engine::UpperCase(L::texts.yes, "it"));
}

}  // namespace
