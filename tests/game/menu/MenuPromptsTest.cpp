/*
 * Drives the menu's rating, update and reward offers on the real scenes and checks which pop-up
 * shows, which preference keys are written and which page opens. The rating prompt is met at three
 * moments: when the menu is created, when the map opens from the start button, and when an unlock
 * ends. Its progress is kept in Rate1, Rate2 and Rate3, marked by 17, 27 and 37, while 7 in
 * AlreadyRated stops the asking. Level tables are edited after Boot and before the OpenMenu that
 * is to see them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/state/MakerLinks.h"
#include "tests/game/menu/MenuOffersFixture.h"

namespace {

using engine::PlayerPrefs;

class MenuPromptsTest : public menu_tests::MenuOffersFixture {
protected:
    // A fifth world like the fourth, for the prompt that needs one (the game ships four).
    static void AddWorld() {
        // Appending a vector's own last element is well defined even when the vector has to grow.
        // All the tables listed here are extended together, so index 4 is valid in each of them.
        auto copyLast = [](auto& tables) { tables.push_back(tables.back()); };
        copyLast(G::state.levels.levelTypes);
        copyLast(G::state.levels.levelFlipes);
        copyLast(G::state.levels.levelLocations);
        copyLast(G::state.levels.levelPoints);
        copyLast(G::state.levels.levelStars);
        copyLast(G::state.levels.levelStarsDifficulty);
        copyLast(G::state.levels.storyLevelXmls);
        // The new world asks for 40 more than the one before it: if the last requirement were 100,
        // this one would be 140.
        G::state.levels.worldRequirements.push_back(G::state.levels.worldRequirements.back() + 40);
    }
    // A world counts as open when its first level has zero or more stars; a negative count means
    // locked. Worlds are counted from 0, so OpenWorld(1) opens world 2.
    static void OpenWorld(int w) { G::state.levels.levelStars[static_cast<size_t>(w)][0] = 0; }
    static int Key(const char* key) { return PlayerPrefs::GetInt(key); }
    std::string StoreLink() { return "market://details?id=" + G::state.platform.applicationID; }
    // The rate pop-up opened as a prompt would open it, for the tests of its buttons.
    void RatePopUpShown() {
        // ShowPopUpMenu answers false when it refuses, for instance while another pop-up is up,
        // and the test must not go on to tap buttons that are not there. The wait gives the pop-up
        // time to open.
        ASSERT_TRUE(R().menuManager->ShowPopUpMenu(R().ratePopup.get()));
        world().StepSeconds(1.1);
    }
    engine::GameObject* RateButton(const char* name) { return R().ratePopup->Find(std::string("AnimationHolder/Body/") + name); }
};

// One row of the creation test: the stored keys and open worlds before the menu is created, then
// the pop-up and keys expected after it. With no alreadyRated value, none of the four keys is
// written and the three rate numbers of the row go unused.
struct CreationCase {
    const char* name;
    std::optional<int> alreadyRated;  // none: the first launch
    int rate1, rate2, rate3;
    int worlds;                       // 4 as shipped, 5 with one more
    std::vector<int> open;            // worlds (from 0) whose first level is open
    bool prompt;
    int rate2After, rate3After;
};

// The second-world prompt needs a stored AlreadyRated other than 7, world 2 open and Rate1
// unmarked. The fifth-world prompt needs Rate3 unmarked and a fifth world that exists and is open.
// Row two traces the first: all keys 0 and world 2 open show the pop-up, and Rate2 becomes 27
// while Rate3 stays 0.
TEST_F(MenuPromptsTest, TheMenusCreationAsksForARatingOnlyWhenItsKeysAndWorldsSaySo) {
    const CreationCase cases[] = {
        {"first launch, world 2 open", std::nullopt, 0, 0, 0, 4, {1}, false, 0, 0},
        {"second launch, world 2 open", 0, 0, 0, 0, 4, {1}, true, 27, 0},
        {"second launch, world 2 closed", 0, 0, 0, 0, 4, {}, false, 0, 0},
        {"first prompt already done", 0, 17, 0, 0, 4, {1}, false, 0, 0},
        {"rated", 7, 0, 0, 0, 4, {1}, false, 0, 0},
        {"fifth world open", 0, 17, 27, 0, 5, {1, 2, 3, 4}, true, 27, 37},
        {"fifth world open, third prompt done", 0, 17, 27, 37, 5, {1, 2, 3, 4}, false, 27, 37},
        {"fifth world closed", 0, 17, 27, 0, 5, {1, 2, 3}, false, 27, 0},
        {"only four worlds", 0, 17, 27, 0, 4, {1, 2, 3}, false, 27, 0},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh preferences held in memory go in before the restart, so no key from the previous
        // row is left for the new game to read.
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        Restart();
        if (c.alreadyRated) {
            PlayerPrefs::SetInt("AlreadyRated", *c.alreadyRated);
            PlayerPrefs::SetInt("Rate1", c.rate1);
            PlayerPrefs::SetInt("Rate2", c.rate2);
            PlayerPrefs::SetInt("Rate3", c.rate3);
        }
        NotAFirstRun();
        Boot();
        // The fifth world is added before any world is opened, because opening index 4 needs its
        // row to exist.
        if (c.worlds == 5) AddWorld();
        for (int w : c.open) OpenWorld(w);
        OpenMenu();
        EXPECT_EQ(CurrentPopUp(), c.prompt ? "RatePopUp" : "");
        EXPECT_EQ(Key("Rate2"), c.rate2After);
        EXPECT_EQ(Key("Rate3"), c.rate3After);
    }
}

// The prompt comes between 0.6 and 0.8 seconds after the tap, once the map is the current menu,
// and marks Rate1 as it shows. Since Rate1 is then taken, the later button goes on to Rate2, and
// that is why opening world 2 brings no prompt at the next menu.
TEST_F(MenuPromptsTest, TheStartButtonAsksOnceAndItsLaterButtonSkipsTheSecondWorldPrompt) {
    SecondLaunch();
    NotAFirstRun();
    Boot();
    OpenMenu();
    ASSERT_EQ(CurrentPopUp(), "");
    TapObject(R().startButton->gameObject());
    world().StepSeconds(0.6);
    EXPECT_EQ(CurrentPopUp(), "") << "not before the map";
    world().StepSeconds(0.2);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_EQ(CurrentPopUp(), "RatePopUp");
    EXPECT_EQ(Key("Rate1"), 17);
    world().StepSeconds(1.1);
    TapObject(RateButton("NoButton"));
    EXPECT_EQ(Key("Rate2"), 27) << "later marks the first prompt not yet marked";
    EXPECT_EQ(Key("AlreadyRated"), 0);
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentPopUp(), "");
    // The pop-up has to be switched off as well as forgotten by the menu manager, so both are
    // checked.
    EXPECT_FALSE(R().ratePopup->activeSelf());

    // World 2 opens; the next menu asks no more.
    OpenWorld(1);
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "");
}

// The later button marks the first key in order that lacks its mark, and only that one: from 0,
// 27, 0 it sets Rate1 to 17 and leaves the rest. Marking Rate3 also sets AlreadyRated to 7. With
// all three marked already it changes nothing, so AlreadyRated stays 0 in the last row.
TEST_F(MenuPromptsTest, LaterStepsThroughThePromptKeysAndTheLastEndsAllAsking) {
    struct Case {
        int rate1, rate2, rate3;
        int after1, after2, after3, rated;
    };
    const Case cases[] = {
        {0, 0, 0, 17, 0, 0, 0},
        {17, 0, 0, 17, 27, 0, 0},
        {0, 27, 0, 17, 27, 0, 0},
        {17, 27, 0, 17, 27, 37, 7},
        {17, 27, 37, 17, 27, 37, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate1) + "," + std::to_string(c.rate2) + "," + std::to_string(c.rate3));
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        Restart();
        Boot();
        OpenMenu();
        // The keys are set once the menu exists, so its creation checks cannot act on them, and
        // the pop-up is opened by hand.
        PlayerPrefs::SetInt("Rate1", c.rate1);
        PlayerPrefs::SetInt("Rate2", c.rate2);
        PlayerPrefs::SetInt("Rate3", c.rate3);
        RatePopUpShown();
        TapObject(RateButton("NoButton"));
        EXPECT_EQ(Key("Rate1"), c.after1);
        EXPECT_EQ(Key("Rate2"), c.after2);
        EXPECT_EQ(Key("Rate3"), c.after3);
        EXPECT_EQ(Key("AlreadyRated"), c.rated);
        // Putting the rating off must not send the player to the store.
        EXPECT_TRUE(openedUrls().empty());
    }
}

TEST_F(MenuPromptsTest, RatingByAnyStarWhitensTheStarsUpToItAndOpensTheStorePage) {
    for (int star : {1, 3, 5}) {
        SCOPED_TRACE(star);
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        Restart();
        Boot();
        OpenMenu();
        // The fifth star, read before the tap, stands for the colour of a star that was not
        // chosen. A tap on star 3 turns indexes 0 to 2 white and leaves 3 and 4 in this colour.
        const engine::Color before = R().rateStarImagesFrom1to5[4]->color();
        // Counting from the present size means the check holds whether or not a restart empties
        // the list of opened pages.
        const size_t opened = openedUrls().size();
        RatePopUpShown();
        TapObject(R().rateStarImagesFrom1to5[static_cast<size_t>(star - 1)]->gameObject());
        EXPECT_EQ(Key("AlreadyRated"), 7);
        ASSERT_EQ(openedUrls().size(), opened + 1);
        EXPECT_EQ(openedUrls().back(), StoreLink());
        for (int i = 0; i < 5; ++i) {
            const engine::Color colour = R().rateStarImagesFrom1to5[static_cast<size_t>(i)]->color();
            if (i < star)
                EXPECT_EQ(colour, engine::Color::White()) << "star " << i + 1;
            else
                EXPECT_EQ(colour, before) << "star " << i + 1;
        }
        world().StepSeconds(1.2);
        EXPECT_EQ(CurrentPopUp(), "");
    }
}

TEST_F(MenuPromptsTest, OnceRatedNoPromptComesAgain) {
    SecondLaunch();
    NotAFirstRun();
    Boot();
    OpenMenu();
    RatePopUpShown();
    // The Yes button has the same result as a star: AlreadyRated becomes 7 and the store page
    // opens.
    TapObject(RateButton("YesButton"));
    EXPECT_EQ(Key("AlreadyRated"), 7);
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls().back(), StoreLink());
    world().StepSeconds(1.2);
    OpenWorld(1);
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "");
    TapObject(R().startButton->gameObject());
    world().StepSeconds(1);
    EXPECT_EQ(CurrentPopUp(), "");
    // Rate1 still at 0 shows that the map's prompt was not even attempted; a refused prompt could
    // have left its mark.
    EXPECT_EQ(Key("Rate1"), 0);
}

// World 2 is open, which would normally raise the prompt at creation, but the menu opens on a
// pending unlock and the question waits for its end. It comes between 3.5 and 3.8 seconds in,
// marks Rate2 and turns the ad cell to its placeholder, so no ad stays in view behind the pop-up.
TEST_F(MenuPromptsTest, TheEndOfAnUnlockAsksForTheSecondWorldAndHidesTheAdCellBehindThePrompt) {
    SecondLaunch();
    NotAFirstRun();
    PlayerPrefs::SetInt("Rate1", 17);  // the second-world check of an unlock does not look at it
    Boot();
    OpenWorld(1);
    const int card = 3;
    // Index 2 has just earned its three stars and index 3 is newly open. The unlock string carries
    // that 3 after the #, while selectedLevel stays on the finished level, 2.
    G::state.levels.levelStars[0][card - 1] = 3;
    G::state.levels.levelStars[0][card] = 0;
    G::state.flow.worldLevelUnlock = "0_0#" + std::to_string(card) + "_1";
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    G::state.selection.selectedWorld = 0;
    G::state.selection.selectedLevel = card - 1;
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "") << "no creation prompt while an unlock plays";
    // The cell shows the game's own ad when the prompt comes.
    Ad(0)->HideNativeAd();
    ASSERT_EQ(AdView(0), "fallback");
    world().StepSeconds(3.5);
    EXPECT_EQ(CurrentPopUp(), "");
    EXPECT_EQ(Key("Rate2"), 0);
    world().StepSeconds(0.3);
    EXPECT_EQ(CurrentPopUp(), "RatePopUp");
    EXPECT_EQ(Key("Rate2"), 27);
    EXPECT_EQ(AdView(0), "placeholder");
    // The click blocker must be off by now, or the pop-up's buttons could not be tapped.
    EXPECT_FALSE(R().clickBlocker->activeSelf());
}

// Two prompts fall due here. The unlock's own comes between 3.0 and 3.2 seconds and writes no key;
// the fifth-world check follows within the next 1.9 seconds, finds the pop-up already up and still
// marks Rate3 with 37. The player is therefore asked once, and that check counts as done.
TEST_F(MenuPromptsTest, UnlockingTheFifthWorldAsksWithoutAKeyAndAPromptDueMeanwhileIsRefusedButMarked) {
    SecondLaunch();
    NotAFirstRun();
    PlayerPrefs::SetInt("Rate1", 17);
    PlayerPrefs::SetInt("Rate2", 27);
    Boot();
    AddWorld();
    for (int w = 1; w <= 4; ++w) OpenWorld(w);
    // This unlock is of a world, so its index, 4, stands before the #. The selected world is the
    // one before it, index 3.
    G::state.flow.worldLevelUnlock = "4_1#0_1";
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    G::state.selection.selectedWorld = 3;
    OpenMenu();
    world().StepSeconds(3.0);
    EXPECT_EQ(CurrentPopUp(), "");
    world().StepSeconds(0.2);
    ASSERT_EQ(CurrentPopUp(), "RatePopUp");
    EXPECT_EQ(Key("Rate3"), 0) << "the unlock's own prompt writes nothing";
    // 1.9 s later the fifth-world check passes: the pop-up still up, the key is written anyway.
    world().StepSeconds(1.9);
    EXPECT_EQ(Key("Rate3"), 37);
    EXPECT_EQ(CurrentPopUp(), "RatePopUp");
    EXPECT_TRUE(R().ratePopup->activeSelf());
    EXPECT_FALSE(R().clickBlocker->activeSelf());
}

// The offer compares the two version numbers each time the menu is created and does not remember
// an earlier answer: 41 against 40 asks again after OK was tapped, while 40 against 40 stays
// quiet.
TEST_F(MenuPromptsTest, ANewerServedVersionOffersTheUpdateAtEveryMenuStart) {
    Boot();
    G::state.platform.gameVersionCode = 40;
    G::state.platform.gameVersionFromXML = 41;
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "PleaseUpdate");
    world().StepSeconds(1.1);
    TapPath(R().pleaseUpdateGamePopup.get(), "AnimationHolder/Body/OkButton");
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls().back(), StoreLink());
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentPopUp(), "");
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "PleaseUpdate");
    G::state.platform.gameVersionFromXML = 40;
    OpenMenu();
    EXPECT_EQ(CurrentPopUp(), "");
}

TEST_F(MenuPromptsTest, TheSocialAndWebButtonsPayOnceAndStayGoneAfterARestart) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    const int coins = G::state.progress.coins;
    const int reward = G::state.configuration.coinsForFacebookPageLike;
    // With a reward of 0 the coin checks below would pass without any payment.
    ASSERT_GT(reward, 0);
    TapPath(R().menuManager->gameObject(), "TopBar/SettingsButton");
    world().StepSeconds(1.2);
    ASSERT_EQ(CurrentMenu(), "Settings");

    struct Visit {
        engine::GameObject* holder;
        const char* key;
        std::string url;
    };
    const Visit visits[] = {{R().likeOnFacebookHolder.get(), "AlreadyLiked", game::MakerLinks::socialPageUrl},
                            {R().visitUsOnWebHolder.get(), "AlreadyVisited", game::MakerLinks::webSiteUrl}};
    int paid = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.key);
        ASSERT_NE(v.holder, nullptr);
        // The checked reference turns false once the object is destroyed. The plain pointer in the
        // table gives no such sign and must not be used after the tap.
        const engine::Ref<engine::GameObject> holder(v.holder);
        TapObject(v.holder->Find("Button"));
        ++paid;
        EXPECT_EQ(G::state.progress.coins, coins + paid * reward);
        // The coins are stored at the moment of the tap, not when the counter catches up.
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), G::state.progress.coins);
        EXPECT_EQ(Key(v.key), 7);
        EXPECT_EQ(openedUrls().back(), v.url);
        EXPECT_FALSE(holder) << "the button is gone";
        EXPECT_TRUE(R().plusCoinsHolder->activeSelf());
        EXPECT_EQ(R().plusCoinsNumberText->text(), "+" + std::to_string(reward));
        // The visible counter lags by one reward: with 100 coins and a reward of 50, the first tap
        // makes the balance 150 while the counter shows 100 until the plus-coins pop-up has gone.
        EXPECT_EQ(R().coinsNumber->text(), std::to_string(coins + (paid - 1) * reward)) << "the counter waits for the pop-up";
        world().StepSeconds(2.8);
        EXPECT_FALSE(R().plusCoinsHolder->activeSelf());
        EXPECT_EQ(R().coinsNumber->text(), std::to_string(G::state.progress.coins));
    }
    EXPECT_EQ(openedUrls().size(), 2u);

    // No new preferences are installed here, so the restart reads what the visits stored: the
    // coins, and the marks that keep both buttons away.
    Restart();
    NotAFirstRun();
    Boot();
    EXPECT_EQ(G::state.progress.coins, coins + 2 * reward);
    OpenMenu();
    EXPECT_FALSE(R().likeOnFacebookHolder) << "no second reward";
    EXPECT_FALSE(R().visitUsOnWebHolder);
}

}  // namespace
