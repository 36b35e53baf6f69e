/*
 * Builds the game's real scenes headless and checks them in two ways: that the objects, names and
 * child order which other code looks up are there, and that screens, curtains and taps move as
 * timed. Each test gets a fresh world from the fixture, and those that need the menu go through
 * the splash first, because the services made there live on into later scenes. The two registries,
 * LevelSelectControler for the menu and LevelControler for the level, lead to the objects under
 * test. Time is simulated and advances as the world is stepped, so each wait is a fixed number of
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/WorldInterface.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LoadingControler.h"
#include "game/state/MenuManager.h"
#include "tests/game/screens/GameScenesFixture.h"

namespace {

using game::GlobalVariables;
using game::LevelControler;
using game::LevelSelectControler;
using screens_tests::GameScenesFixture;

// Adds the curtain readings for the timing test. The menu's loading holder and the level's have
// the same tree below them, so one set of helpers serves both.
class GameScenesTest : public GameScenesFixture {
protected:
    // Depends on child order: the animator has to sit on the holder's first child. Its states are
    // then played by name.
    static engine::Animator* CurtainAnimator(engine::GameObject* holder) {
        return holder->GetChild(0)->GetComponent<engine::Animator>();
    }
    // One half is enough to tell how far the curtain is open, as its x falls while the curtain
    // opens. The cast is unchecked, so the object at this path must have a RectTransform.
    static float LeftHalfX(engine::GameObject* holder) {
        return static_cast<engine::RectTransform*>(holder->Find("Curtain/Left")->transform())->anchoredPosition().x;
    }
    // The left half's x under a closed curtain. The tests take the curtain as open once x is below
    // -1.4 half widths: were the half width 1000, closed would be -500 and open anything below
    // -1400.
    static constexpr float kClosed = -game::ScreenAnimations::kCurtainHalfWidth / 2;
};

// Just the first two places are fixed. The loading screen and the level may follow in either
// order, so their checks ask for an index of 2 or more.
TEST_F(GameScenesTest, TheBuildListPutsTheSplashFirstAndTheMainMenuSecond) {
    auto& engine = world().engine();
    EXPECT_EQ(engine.SceneBuildIndex("Splash"), 0);
    EXPECT_EQ(engine.SceneBuildIndex("MainMenu"), 1);
    EXPECT_GE(engine.SceneBuildIndex("LoadingScene"), 2);
    EXPECT_GE(engine.SceneBuildIndex("Level"), 2);
}

// Loads the splash by hand instead of through StartAtMainMenu, so that the services can be looked
// at before the main menu exists and again after the change of scene.
TEST_F(GameScenesTest, TheSplashLeavesThePersistentServicesWithAnIconForEveryMode) {
    world().LoadScene("Splash");
    world().StepFrames(2);
    ASSERT_TRUE(GlobalVariables::globalVariables);
    // The count is asserted before the loop, since a loop over an empty list would pass without
    // checking a single icon.
    ASSERT_EQ(GlobalVariables::globalVariables->listOfGameplayIcons.size(), 11u);
    for (const auto& icon : GlobalVariables::globalVariables->listOfGameplayIcons) EXPECT_TRUE(icon);
    EXPECT_NE(game::SoundManager::Instance(), nullptr);
    EXPECT_NE(world().engine().Find("Loading/Loading"), nullptr);
    world().LoadScene("MainMenu");
    world().StepFrames(2);
    // Found by name after the splash has been replaced, which shows that they outlive the scene
    // that made them. The search takes in inactive objects, so a service that is switched off
    // still counts as present.
    for (const char* service : {"GlobalVariables", "LanguageManager", "SoundManager", "KestrovaCMS", "FakeLoading"})
        EXPECT_NE(world().engine().FindIncludingInactive(service), nullptr) << service;
}

// Covers what the menu code reaches through registry fields, paths and child indexes. A renamed or
// moved object still compiles, so this test is where such a break shows.
TEST_F(GameScenesTest, TheMainMenuHoldsEveryScreenAndPopUpItsRegistryAndManagerName) {
    StartAtMainMenu();
    LevelSelectControler* r = LevelSelectControler::Instance();
    ASSERT_NE(r, nullptr);
    game::MenuManager* manager = r->menuManager.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->currentMenu->gameObject()->name(), "MainMenu");
    for (const char* name : {"MainMenu", "LevelSelect", "Settings", "LanguageSelect"})
        EXPECT_NE(manager->gameObject()->Find(name), nullptr) << name;
    for (const char* path : {game::MenuManager::kMessagePopUpPath, game::MenuManager::kMessageTitlePath,
                             game::MenuManager::kMessageTextPath})
        EXPECT_NE(manager->gameObject()->Find(path), nullptr) << path;
    // The position matters here, not just membership: the level select menu has to be the first
    // entry.
    EXPECT_EQ(manager->disabledObjects[0].get(), r->levelSelectMenu.get());
    EXPECT_EQ(manager->characterQuitMenu->name(), "CrossPromotionCharacter");
    EXPECT_EQ(r->downloadingPopup->name(), "DownloadProgressBar");

    // A table of pointers to members: each entry names a field of the registry class, and
    // r->*field reads it from the live registry. A new field is checked only once it is added to
    // its table, and fields of another type need a table of their own.
    const engine::Ref<engine::GameObject> LevelSelectControler::*objects[] = {
        &LevelSelectControler::levelSelectMenu, &LevelSelectControler::worldsScrollRectHolder,
        &LevelSelectControler::levelsScrollRectsHolder, &LevelSelectControler::worldsScrollBar,
        &LevelSelectControler::levelsScrollBar, &LevelSelectControler::clickBlocker, &LevelSelectControler::loadingHolder,
        &LevelSelectControler::plusCoinsHolder, &LevelSelectControler::downloadingPopup,
        &LevelSelectControler::noConnectionPopup, &LevelSelectControler::watchVideoPopup,
        &LevelSelectControler::videoNotAvailablePopup, &LevelSelectControler::ratePopup,
        &LevelSelectControler::pleaseUpdateGamePopup, &LevelSelectControler::resetProgressPopup,
        &LevelSelectControler::crossPromotionPanel, &LevelSelectControler::startCrossPromotionHolder,
        &LevelSelectControler::languageButtonsHolder, &LevelSelectControler::likeOnFacebookHolder,
        &LevelSelectControler::visitUsOnWebHolder};
    for (auto field : objects) EXPECT_TRUE(r->*field);
    const engine::Ref<engine::Text> LevelSelectControler::*labels[] = {
        &LevelSelectControler::coinsNumber, &LevelSelectControler::plusCoinsNumberText,
        &LevelSelectControler::hiddenObjectsMainText, &LevelSelectControler::nameOfTheApplicationText,
        &LevelSelectControler::selectYourLanguageText, &LevelSelectControler::notificationsOnText,
        &LevelSelectControler::notificationsOffText, &LevelSelectControler::resetAllTutorialsButtonText,
        &LevelSelectControler::areYouReadyForOurNewGamesText, &LevelSelectControler::crosspromotionCharacterYesButtonText,
        &LevelSelectControler::crosspromotionCharacterNoButtonText, &LevelSelectControler::rateTakeMomentToReviewText,
        &LevelSelectControler::rateButtonText, &LevelSelectControler::rateLaterButtonText,
        &LevelSelectControler::noInternetConnectionOkText, &LevelSelectControler::downloadingContentForNewWorldText,
        &LevelSelectControler::watchVideoToGetMoreCoinsText, &LevelSelectControler::watchVideoYesText,
        &LevelSelectControler::watchVideoNoText, &LevelSelectControler::videoNotAvailableText,
        &LevelSelectControler::videoNotAvailableOkText, &LevelSelectControler::pleaseUpdateGameText,
        &LevelSelectControler::pleaseUpdateGameYesButtnText, &LevelSelectControler::dailyRewardHeaderText,
        &LevelSelectControler::facebookLikeText, &LevelSelectControler::startCrossPromotionHeaderText,
        &LevelSelectControler::resetProgressContentText, &LevelSelectControler::resetProgressYesButtonText,
        &LevelSelectControler::resetProgressNoButtonText, &LevelSelectControler::resetProgressSettingsButtonText,
        &LevelSelectControler::noInternetConnectionText, &LevelSelectControler::pleaseTurnOnInternetConnectionText,
        &LevelSelectControler::noConnectionHeaderText, &LevelSelectControler::noConnectionText};
    for (auto field : labels) EXPECT_TRUE(r->*field);
    const engine::Ref<engine::Animator> LevelSelectControler::*animators[] = {
        &LevelSelectControler::worldLevelAnimator, &LevelSelectControler::mainMenuBackground,
        &LevelSelectControler::backButtonWorldsLevelsAnimator, &LevelSelectControler::splashAnimator,
        &LevelSelectControler::toggleMusicAnimator, &LevelSelectControler::toggleSoundAnimator,
        &LevelSelectControler::toggleNotificationsAnimator};
    for (auto field : animators) EXPECT_TRUE(r->*field);
    EXPECT_TRUE(r->startButton && r->currentScrollForwardButton && r->currentScrollBackwardButton);
    EXPECT_TRUE(r->downloadProgressBarImage);
    EXPECT_EQ(r->rateStarImagesFrom1to5.size(), 5u);
    EXPECT_EQ(r->ListaThumbnailovaZaLokacije.size(), 12u);
    // One entry for each world, so the expected size follows the level data and needs no change
    // when a world is added there.
    EXPECT_EQ(r->ListaThumbnailovaZaSvetoveIChaptere.size(), GlobalVariables::state.levels.levelTypes.size());

    // The map's cards, by the names and child order the map relies on.
    const size_t worlds = GlobalVariables::state.levels.levelTypes.size();
    // Asserted, not just expected: without a world the loop below would check nothing, and with
    // too few cards GetChild would be asked for a child that is not there.
    ASSERT_GT(worlds, 0u);
    ASSERT_EQ(r->worldsScrollRectHolder->childCount(), static_cast<int>(worlds));
    // The scroll rect belongs to the parent; the holder itself is the content that carries the
    // cards.
    EXPECT_TRUE(r->worldsScrollRectHolder->parent()->GetComponent<engine::ScrollRect>());
    for (size_t w = 0; w < worlds; ++w) {
        engine::GameObject* card = r->worldsScrollRectHolder->GetChild(static_cast<int>(w));
        // Child indexes count from 0 and names from 1, so the first card, w = 0, must be World1
        // and its strip LevelsHolder1. Inserting another child before the cards would shift each
        // pair.
        EXPECT_EQ(card->name(), "World" + std::to_string(w + 1));
        EXPECT_TRUE(card->GetComponent<game::WorldInterface>());
        engine::GameObject* strip = r->levelsScrollRectsHolder->GetChild(static_cast<int>(w));
        ASSERT_EQ(strip->name(), "LevelsHolder" + std::to_string(w + 1));
        EXPECT_EQ(strip->GetChild(0)->name(), "Holder");
        for (size_t l = 0; l < GlobalVariables::state.levels.levelTypes[w].size(); ++l) {
            // Levels follow the same rule one step deeper: world 0, level 2 is Holder/Level3 under
            // LevelsHolder1. They are looked up by name, so their order under Holder is not
            // tested.
            engine::GameObject* level = strip->Find("Holder/Level" + std::to_string(l + 1));
            ASSERT_NE(level, nullptr);
            auto* face = level->GetComponent<game::LevelInterface>();
            ASSERT_TRUE(face);
            EXPECT_TRUE(face->star5FillImage && face->unlockedHolder && face->lockedHolder && face->gameplayIconHolder);
            // The icon's animator is two levels down, on the first child of the holder's first
            // child, so a wrapper put in between would hide it.
            EXPECT_TRUE(face->gameplayIconHolder->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Animator>());
        }
    }
    for (const char* language : {"English", "French", "German", "Russian", "Italian", "Spanish", "Portuguese", "Turkish",
                                 "Dutch", "Danish", "Finnish", "Swedish", "Serbian", "Indonesian", "Ukrainian"}) {
        // The buttons are direct children named in English, whatever language the game shows, and
        // the animator is on each button's first child.
        engine::GameObject* button = r->languageButtonsHolder->Find(language);
        ASSERT_NE(button, nullptr) << language;
        EXPECT_TRUE(button->GetChild(0)->GetComponent<engine::Animator>());
    }
    // The search includes inactive objects, so the check holds whether or not the screen with this
    // button is showing.
    EXPECT_TRUE(world().engine().FindIncludingInactive("ResetButton/Panel")->GetComponent<engine::Button>());
    // This method is looked up by a string at run time, so renaming it in the class alone would
    // leave the lookup empty.
    EXPECT_TRUE(game::LoadingControler::StaticTable().FindMethod("IconPlayFirst"));
    EXPECT_TRUE(r->loadingHolder->GetComponent<game::LoadingControler>());
    // The curtain's holder waits inactive, which is why the timing test below activates it before
    // playing an animation.
    EXPECT_FALSE(r->loadingHolder->activeSelf());
}

TEST_F(GameScenesTest, TheLevelHoldsEveryPanelItsRegistryNames) {
    StartAtMainMenu();
    // Looked at as built, before the play lays the screen out for its mode.
    world().LoadScene("Level");
    // The registry is already there when LoadScene returns. No step is taken until the end of this
    // test, so what follows sees the level before its first frame.
    LevelControler* r = LevelControler::Instance();
    ASSERT_NE(r, nullptr);
    // The same kind of member table as for the menu, here over the level's registry.
    const engine::Ref<engine::GameObject> LevelControler::*objects[] = {
        &LevelControler::pauseButton, &LevelControler::bonusProgressHolder, &LevelControler::findTheDifferenceFrameHolder,
        &LevelControler::timerHolder, &LevelControler::mosaicGamePanelHolder, &LevelControler::storyCanvas,
        &LevelControler::textHOHolder, &LevelControler::picturesHOHolder, &LevelControler::silhouettesHOHolder,
        &LevelControler::scenePartsHOHolder, &LevelControler::hintHolder, &LevelControler::findTheDifferenceHintHolder,
        &LevelControler::plusCoinsHolder, &LevelControler::minusCoinsHolder, &LevelControler::pausePanel,
        &LevelControler::continueButtonHolder, &LevelControler::watchVideoPanel, &LevelControler::videoNotAvailablePanel,
        &LevelControler::ratePopup, &LevelControler::downloadingPopup, &LevelControler::loadingHolder,
        &LevelControler::gameOverPanel, &LevelControler::pointsToNextStarHolder, &LevelControler::arrowGameObject,
        &LevelControler::finishContinueButton, &LevelControler::finishReplayButton, &LevelControler::finishHomeButton,
        &LevelControler::fillStarInterfaceHolder, &LevelControler::doubleCoinsInterfaceHolder,
        &LevelControler::coinsAndStarsHolder, &LevelControler::starsHolder, &LevelControler::starsNumberHolder,
        &LevelControler::storyGameplayTrophyHolder};
    for (auto field : objects) EXPECT_TRUE(r->*field);
    const engine::Ref<engine::Text> LevelControler::*labels[] = {
        &LevelControler::findTheDifferenceText, &LevelControler::findTheDifferenceRequirementText, &LevelControler::readyText,
        &LevelControler::goText, &LevelControler::plusCoinsTextHolder, &LevelControler::pauseText,
        &LevelControler::gameOverScoreText, &LevelControler::gameOverStarsCollectedText, &LevelControler::collectedCoinsText,
        &LevelControler::pointsLeftForNextStar, &LevelControler::levelFinishedFillStarPriceText,
        &LevelControler::levelFinishedCoinsRewardText, &LevelControler::levelFinishedPointsToNextStarText,
        &LevelControler::levelFinishedContinueText, &LevelControler::levelFinishedFillStarText,
        &LevelControler::videoAvailableWatchVideoToGetMoreCoinsText, &LevelControler::videoAvailableYesText,
        &LevelControler::videoAvailableNoText, &LevelControler::videoUnavailableVideoNotAvailableText,
        &LevelControler::videoUnavailableOkText, &LevelControler::downloadingContentText,
        &LevelControler::rateTakeMomentToReviewText, &LevelControler::rateButtonText, &LevelControler::rateLaterButtonText};
    for (auto field : labels) EXPECT_TRUE(r->*field);
    EXPECT_TRUE(r->interfaceCamera && r->menuManager && r->hintButton && r->hintButtonAnimator && r->hintButtonIcon);
    EXPECT_TRUE(r->hintButtonAnimator->GetComponent<engine::Button>()) << "the hint animator's object is the button";
    EXPECT_TRUE(r->bonusPointsTimeBar && r->findTheDifferenceBonusProgressImage && r->hintProgressImage &&
                r->hintButtonBackground && r->downloadProgressBarImage && r->fillStarButton);
    EXPECT_TRUE(r->toggleSoundAnimator && r->toggleMusicAnimator);
    EXPECT_TRUE(r->textHOInterfacePrefab && r->picturesHOInterfacePrefab && r->silhouettesHOInterfacePrefab &&
                r->scenePartsHOInterfacePrefab && r->hiddenObjectInterfacePrefab && r->scenePartPrefab);
    // Not a holder of its own: the field must point at the transform of textHOHolder, so both
    // names lead to one object.
    EXPECT_EQ(r->hiddenObjectsHolderInterface.get(), r->textHOHolder->transform());
    EXPECT_EQ(r->levelFinishedStars.size(), 5u);
    EXPECT_EQ(r->levelStarFinishParticles.size(), 5u);
    // Checked for content first, as an empty pool would let the loop pass. Each hit graphic has to
    // start inactive, or it would show before anything was hit.
    EXPECT_FALSE(r->hitGraphicsPool.empty());
    for (const auto& hit : r->hitGraphicsPool) EXPECT_FALSE(hit->activeSelf());
    EXPECT_FALSE(r->missGraphicsPool.empty());
    EXPECT_FALSE(r->findTheDifferencePool.empty());
    // Objects the play finds by their place in the tree.
    for (auto* button : {r->finishContinueButton.get(), r->finishHomeButton.get(), r->finishReplayButton.get()}) {
        // Each finish button is three objects deep: the registered holder, its first child with
        // the animator, and that one's first child with the button.
        EXPECT_TRUE(button->GetChild(0)->GetComponent<engine::Animator>());
        EXPECT_TRUE(button->GetChild(0)->GetChild(0)->GetComponent<engine::Button>());
    }
    EXPECT_TRUE(r->continueButtonHolder->parent()->GetComponent<engine::Animator>());
    EXPECT_TRUE(r->storyCanvas->GetChild(0)->GetComponent<engine::Animator>());
    EXPECT_TRUE(r->hintHolder->GetChild(0)->GetComponent<engine::Animator>());
    EXPECT_EQ(r->mosaicGamePanelHolder->parent()->name(), "MosaicGame");
    // An exact count, so even adding a decoration under the bar makes this fail.
    EXPECT_EQ(r->bonusPointsTimeBar->gameObject()->childCount(), 2);
    for (const char* path : {game::MenuManager::kMessagePopUpPath, game::MenuManager::kMessageTitlePath,
                             game::MenuManager::kMessageTextPath})
        EXPECT_NE(r->menuManager->gameObject()->Find(path), nullptr) << path;
    // The menu manager puts its panels away as the scene starts.
    world().StepFrames(1);
    // These two fields were checked as filled above, so a panel that is now inactive has been put
    // away, not lost.
    EXPECT_FALSE(r->pausePanel->activeSelf());
    EXPECT_FALSE(r->gameOverPanel->activeSelf());
}

// Follows one round trip from menu to level and back. The test does by hand what the game would do
// at each stage: it raises the curtain's holder, plays the state by name, waits, and loads the
// next scene. The stages depend on each other, so their order has to stay.
TEST_F(GameScenesTest, FromTheMenuThroughTheLoadingScreenToTheLevelAndBackWithTheCurtainsTimings) {
    StartAtMainMenu();
    // Mode 2 returns below as the icon named GameplayIcon2. The selection is static, so it
    // outlives the scene changes, and the loading screen goes on to the scene named in
    // sceneToLoad.
    GlobalVariables::state.selection.gameMode = 2;
    GlobalVariables::state.selection.sceneToLoad = "Level";
    GlobalVariables::state.flow.alreadyEnteredLevelSelectPhase = true;

    // The menu's launch curtain: down within its 2 s, then the loading screen.
    engine::GameObject* menuCurtain = LevelSelectControler::Instance()->loadingHolder.get();
    // Raised before the animation is played, because the holder is inactive as built.
    menuCurtain->SetActive(true);
    auto* controler = menuCurtain->GetComponent<game::LoadingControler>();
    controler->SetGameplayIconAndText();
    controler->IconPlayFirst();
    CurtainAnimator(menuCurtain)->Play("LoadingTransitionArriving");
    // The extra 0.05 s is three frames at 60 a second, so the closed position is read after the
    // movement has ended and not on its last frame.
    world().StepSeconds(game::ScreenAnimations::kCurtainArriveSeconds + 0.05);
    EXPECT_FLOAT_EQ(LeftHalfX(menuCurtain), kClosed);
    EXPECT_EQ(controler->gameplayIconHolder->GetChild(0)->gameObject()->name(), "GameplayIcon2");
    // Waits out the rest of the launch: arrival plus 0.05 s was spent above, so the two waits add
    // up to 2 s whatever the arrival time is.
    world().StepSeconds(2 - game::ScreenAnimations::kCurtainArriveSeconds - 0.05);
    world().LoadScene("LoadingScene");
    world().Step();
    ASSERT_EQ(Active(), "LoadingScene");
    // Read after one step in the loading screen, so that step is not part of the measured time.
    const double loadingCreated = world().engine().time().time;
    // The wait gives up quietly after 10 s, so the assertion after it is what reports a level that
    // did not come.
    StepUntilSceneIs("Level", 10);
    ASSERT_EQ(Active(), "Level");
    // The tolerance is two frames at 60 a second, about 0.033 s, so the level has to come between
    // roughly 6.77 and 6.83 s.
    EXPECT_NEAR(world().engine().time().time - loadingCreated, 6.8, 2.0 / 60);

    // The level's start curtain opens on the play within its 2.9 s.
    engine::GameObject* levelCurtain = LevelControler::Instance()->loadingHolder.get();
    levelCurtain->SetActive(true);
    CurtainAnimator(levelCurtain)->Play("LoadingTransitionDeparting");
    world().Step();
    EXPECT_FLOAT_EQ(LeftHalfX(levelCurtain), kClosed) << "the level opens under a closed curtain";
    world().StepSeconds(game::ScreenAnimations::kLevelStartSeconds);
    // Below -1.4 half widths, where closed is -0.5, the left half has moved by more than 0.9 of
    // its half width.
    EXPECT_LT(LeftHalfX(levelCurtain), -game::ScreenAnimations::kCurtainHalfWidth * 1.4f);
    levelCurtain->SetActive(false);

    // Home: the curtain closes within its 1.1 s and the loading screen brings the menu back.
    GlobalVariables::state.selection.sceneToLoad = "MainMenu";
    // Both values are set before the loading screen is loaded: sceneToLoad now points it back to
    // the menu, and the flag asks for the departing animation.
    GlobalVariables::state.flow.playLoadingDepartAnimation = true;
    levelCurtain->SetActive(true);
    CurtainAnimator(levelCurtain)->Play("LoadingTransitionArriving");
    // The same arriving animation as in the menu, but with 1.1 s to finish in place of 2 s. A
    // longer arrival could still pass the menu's stage and fail here.
    world().StepSeconds(1.1);
    EXPECT_FLOAT_EQ(LeftHalfX(levelCurtain), kClosed);
    world().LoadScene("LoadingScene");
    world().Step();
    StepUntilSceneIs("MainMenu", 10);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepFrames(2);

    // Back at the map, the menu's curtain lifts in 0.8 s.
    LevelSelectControler* menu = LevelSelectControler::Instance();
    // The menu scene has been built a second time, so its registry is fetched again and the
    // pointers from the first visit are not used.
    ASSERT_NE(menu, nullptr);
    // The first visit opened on MainMenu. Now, with the level select phase marked as entered
    // before the trip, the map must be current and the main menu put away.
    EXPECT_EQ(menu->menuManager->currentMenu->gameObject()->name(), "LevelSelect");
    EXPECT_FALSE(menu->menuManager->gameObject()->Find("MainMenu")->activeSelf());
    menu->loadingHolder->SetActive(true);
    CurtainAnimator(menu->loadingHolder.get())->Play("LoadingTransitionDepartingMain");
    world().Step();
    // After one frame the curtain must still be near its closed place. The bound is loose, -1 half
    // width against -0.5 closed, as this animation may already have moved, while the level's
    // curtain had to be exactly closed.
    EXPECT_GT(LeftHalfX(menu->loadingHolder.get()), -game::ScreenAnimations::kCurtainHalfWidth);
    world().StepSeconds(game::ScreenAnimations::kCurtainDepartSeconds);
    EXPECT_LT(LeftHalfX(menu->loadingHolder.get()), -game::ScreenAnimations::kCurtainHalfWidth * 1.4f);
}

// Drives the menu by real taps and key presses, each followed by a wait for the change of screen.
// The steps form one path: start button to map, settings and back, then the quit offer and its
// refusal.
TEST_F(GameScenesTest, TheMenusButtonsSwitchTheScreensAndTheBackKeyOffersToQuit) {
    // Not a first run: the start button opens the map.
    engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
    StartAtMainMenu();
    LevelSelectControler* r = LevelSelectControler::Instance();
    game::MenuManager* manager = r->menuManager.get();
    // The tap lands on the button's centre as it stands at that moment and takes two frames, one
    // down and one up. A button that is covered or still moving could miss it.
    TapObject(r->startButton->gameObject());
    world().StepSeconds(1.1);
    EXPECT_EQ(manager->currentMenu->gameObject()->name(), "LevelSelect");
    TapObject(world().engine().Find("TopBar/SettingsButton"));
    world().StepSeconds(0.6);
    EXPECT_EQ(manager->currentMenu->gameObject()->name(), "Settings");
    // The same key does two things: from the settings it returns to the map, and on the map, where
    // the second press comes, it opens the quit pop-up.
    world().PressKey(engine::KeyCode::Escape);
    world().StepSeconds(1.1);
    EXPECT_EQ(manager->currentMenu->gameObject()->name(), "LevelSelect");
    world().PressKey(engine::KeyCode::Escape);
    world().StepSeconds(0.2);
    EXPECT_EQ(manager->currentPopUpMenu->gameObject()->name(), "CrossPromotionCharacter");
    // The pop-up is current after 0.2 s, but the tap needs its place on screen, so it gets another
    // second to come to rest.
    world().StepSeconds(1);
    TapObject(manager->characterQuitMenu->Find("AnimationHolder/Body/NoButton"));
    world().StepSeconds(1.05);
    // The flag and the object are checked separately, as a pop-up marked closed could still be
    // active and lie over the map.
    EXPECT_FALSE(manager->popupOpened);
    EXPECT_FALSE(manager->characterQuitMenu->activeSelf());
}

}  // namespace
