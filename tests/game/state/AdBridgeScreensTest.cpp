#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/plugin/DesktopPlugin.h"
#include "engine/core/Time.h"
#include "tests/game/state/ScreensFixture.h"

using engine::PluginArgs;
using engine::RecordingPlugin;
using game::GlobalVariables;
using game::KestrovaCMS;
using namespace screens_state_tests;

namespace {

// Screens without buttons: the bridge is driven as the buttons' bindings drive it (the menus' and
// the level's real buttons are tapped in their own tests).
class AdBridgeScreensTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The balances below build on these 100 coins, so one paid video makes 120 and a second
        // one 140.
        beforeStart = [] { GlobalVariables::state.progress.coins = 100; };
    }
    KestrovaCMS& cms() { return *KestrovaCMS::Instance(); }
    // Posts the message as plug-in text, then steps one frame so that it has been handled before
    // the caller checks anything. Waits that follow a call therefore count from just after that
    // frame.
    void Send(const std::string& method, const std::string& text) {
        world().PostMessage("KestrovaCMS", method, text);
        world().Step();
    }
    // Opens a pop-up of the scene's manager and lets it open fully.
    void Open(game::MenuManager& manager, engine::GameObject* popUp) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line. The longer wait matters to callers that close the pop-up straight afterwards.
        ASSERT_TRUE(manager.ShowPopUpMenu(popUp));
        Seconds(1.1);
    }
    // Counts starts over everything recorded so far, so a later check that nothing new was played
    // expects the same number again, not zero.
    int AddCoinsPlays() { return audio.CountEvents(engine::HeadlessAudioEvent::Kind::Start, CoinsVoice()); }
    int CoinsVoice() { return game::SoundManager::Instance()->soundAddCoins->voiceId(); }
    // Matches only an event call whose single argument is exactly the given name. Clear the
    // requests before the action under test, or an earlier event of the same name would satisfy
    // it.
    bool Sent(const std::string& event) {
        for (const auto& r : plugin().requests())
            if (r.method == "FlurryEventEmpty" && r.args == PluginArgs{event}) return true;
        return false;
    }
    engine::Animator* FirstChildAnimator(const engine::Ref<engine::GameObject>& holder) {
        // The holder itself has no animator to ask; the animated object is its first child, so the
        // order of the children matters here.
        return holder->GetChild(0)->GetComponent<engine::Animator>();
    }
};

// ---- Placements.

TEST_F(AdBridgeScreensTest, TheGameOverPlacementFollowsTheWorldsOpened) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> stars;
        int placement;
    };
    // The outer index is the world, the inner one the level, and -1 marks a locked level. An open
    // seventh world gives 4 even when the fourth is locked; otherwise an open fourth gives 3, and
    // the rest get 2. With six worlds there is no seventh entry to read, so the list's length has
    // to be checked first: {-1} in the fourth place then gives 2.
    const Case cases[] = {
        {"one world", {{0, -1}}, 2},
        {"fourth world still locked", {{3}, {3}, {3}, {-1}}, 2},
        {"fourth world open", {{3}, {3}, {3}, {0}}, 3},
        {"seventh world locked", {{3}, {3}, {3}, {2}, {0}, {0}, {-1}}, 3},
        {"seventh world open", {{3}, {3}, {3}, {2}, {0}, {0}, {0, -1}}, 4},
        {"seventh world open, fourth locked", {{3}, {3}, {3}, {-1}, {-1}, {-1}, {1}}, 4},
        {"six worlds only", {{3}, {3}, {3}, {-1}, {0}, {0}}, 2},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalVariables::state.levels.levelStars = c.stars;
        EXPECT_EQ(KestrovaCMS::GameOverInterstitialPlacement(), c.placement);
        plugin().ClearRequests();
        GlobalVariables::state.platform.isAmazon = false;
        cms().ShowGameOverInterstitial();
        // Comparing the whole list proves that exactly one request goes out, with the placement
        // number turned into text.
        EXPECT_EQ(plugin().requests(),
                  (std::vector<RecordingPlugin::Request>{{"ShowInterstitial", {std::to_string(c.placement)}, false}}));
        plugin().ClearRequests();
        GlobalVariables::state.platform.isAmazon = true;
        cms().ShowGameOverInterstitial();
        EXPECT_TRUE(plugin().requests().empty()) << "no game-over interstitial in the other-store edition";
    }
    // The flag is static and the loop leaves it true, so it is put back for whatever runs next.
    GlobalVariables::state.platform.isAmazon = false;
}

TEST_F(AdBridgeScreensTest, TheMenusAdButtonsByEdition) {
    StartAtMenu();
    auto& controller = *game::LevelSelectManager::levelSelectManager;
    struct Case {
        bool amazon;
        std::vector<std::string> requests;
    };
    // In the first edition the video button asks whether a video is there before anything is
    // shown, and the quit button asks for its interstitial. In the other edition neither call
    // reaches the plug-in.
    const Case cases[] = {{false, {"IsVideoRewardAvailable", "ShowExitInterstitial"}}, {true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amazon);
        GlobalVariables::state.platform.isAmazon = c.amazon;
        plugin().ClearRequests();
        // Starts add up across both rounds, so each round measures against its own baseline.
        const int clicks = audio.CountEvents(engine::HeadlessAudioEvent::Kind::Start,
                                             game::SoundManager::Instance()->soundButtonClick->voiceId());
        controller.WatchVideoAd();
        controller.QuitGameButtonClick();
        // The order counts as well: the availability question comes first because the video button
        // is pressed first.
        EXPECT_EQ(plugin().methods(), c.requests);
        EXPECT_EQ(audio.CountEvents(engine::HeadlessAudioEvent::Kind::Start,
                                    game::SoundManager::Instance()->soundButtonClick->voiceId()),
                  clicks + 1)
            << "the watch-video button clicks in both editions";
    }
    GlobalVariables::state.platform.isAmazon = false;
}

// ---- The coins video.

TEST_F(AdBridgeScreensTest, ACoinsVideoPaidInTheMenu) {
    StartAtMenu();
    Open(*menu().menuManager, menu().watchVideoPopup.get());
    plugin().ClearRequests();
    // No video was asked for in this test; the reward message alone has to pay, save, close the
    // offer and start the animation. 100 + 20 = 120.
    Send("VideoRewardStatus", "Reward#6");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 120);
    // Reads the saved value, so the coins must be stored at the moment of payment and not at some
    // later save.
    EXPECT_EQ(Int("Coins"), 120);
    EXPECT_EQ(menu().coinsNumber->text(), "120");
    EXPECT_FALSE(menu().watchVideoPopup->GetComponent<game::Menu>()->IsOpen()) << "the offer closes";
    EXPECT_TRUE(Sent("VideoRewardClicked"));
    EXPECT_EQ(AddCoinsPlays(), 1);
    auto* cell = world().engine().Find("NativeAdHolder/NativeAdHolder")->GetComponent<NativeAdCell>();
    EXPECT_EQ(cell->loads, 1) << "the native-ad cell asks for a new ad";
    // "+20" after 0.3 s, for 2.6 s.
    Seconds(0.25);
    // The holder shows from about 0.3 s to 2.9 s after the message. The checks fall at 0.25 s
    // (hidden), 0.35 s (shown), 2.85 s (still shown) and 3.0 s (hidden again), so a shift of a
    // tenth of a second in either limit fails.
    EXPECT_FALSE(menu().plusCoinsHolder->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(menu().plusCoinsHolder->activeSelf());
    EXPECT_EQ(menu().plusCoinsNumberText->text(), "+20");
    EXPECT_EQ(FirstChildAnimator(menu().plusCoinsHolder)->GetCurrentStateName(), "+Coins");
    Seconds(2.5);
    EXPECT_TRUE(menu().plusCoinsHolder->activeSelf());
    Seconds(0.15);
    EXPECT_FALSE(menu().plusCoinsHolder->activeSelf());

    // The other-store edition has no native-ad cell to refresh.
    GlobalVariables::state.platform.isAmazon = true;
    // The payment is the same in both editions, 120 + 20 = 140; only the refresh of the cell is
    // left out, so its count stays at 1.
    Send("VideoRewardStatus", "Reward#6");
    EXPECT_EQ(cell->loads, 1);
    EXPECT_EQ(GlobalVariables::state.progress.coins, 140);
    GlobalVariables::state.platform.isAmazon = false;
}

TEST_F(AdBridgeScreensTest, ACoinsVideoPaidInTheLevelUnpausesThePlay) {
    Start();
    Go("Level");
    Open(*level().menuManager, level().watchVideoPanel.get());
    // Stands for the pause that the offer put on the play. The reward has to lift it, or the
    // player would come back to a frozen level.
    play().gamePaused = true;
    plugin().ClearRequests();
    Send("VideoRewardStatus", "Reward#6");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 120);
    EXPECT_EQ(Int("Coins"), 120);
    EXPECT_FALSE(play().gamePaused);
    EXPECT_FALSE(level().watchVideoPanel->GetComponent<game::Menu>()->IsOpen());
    EXPECT_TRUE(Sent("VideoRewardClicked"));
    EXPECT_EQ(AddCoinsPlays(), 1);
    // Same timing as in the menu: 0.35 s is just past the 0.3 s delay, and 0.35 + 2.65 = 3.0 s is
    // past the end at 2.9 s.
    Seconds(0.35);
    EXPECT_TRUE(level().plusCoinsHolder->activeSelf());
    EXPECT_EQ(level().plusCoinsTextHolder->text(), "+20");
    Seconds(2.65);
    EXPECT_FALSE(level().plusCoinsHolder->activeSelf());
}

// Neither the menu nor the level exists in this scene, so the reward must not reach for their
// pop-ups, texts or holders. The coins are still owed and are saved.
TEST_F(AdBridgeScreensTest, ACoinsVideoPaidElsewhereOnlyPaysAndSaves) {
    Start();
    Go("LoadingScene");
    plugin().ClearRequests();
    Send("VideoRewardStatus", "Reward#6");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 120);
    EXPECT_EQ(Int("Coins"), 120);
    // An empty list also rules out the "VideoRewardClicked" event that the menu and the level
    // send.
    EXPECT_TRUE(plugin().requests().empty());
    EXPECT_EQ(AddCoinsPlays(), 0);
    Seconds(3);  // nothing runs on behind it
    EXPECT_EQ(Scene(), "LoadingScene");
}

TEST_F(AdBridgeScreensTest, AnAnimationOutlivingItsSceneTouchesNothingOfTheNext) {
    Start();
    Go("Level");
    Send("VideoRewardStatus", "Reward#6");
    // The scene changes while the animation is still in its 0.3 s delay, so its holder is gone
    // when the time comes to show it.
    Go("LoadingScene");
    // Longer than the whole animation of 2.9 s, so both its show and its hide step fall due in the
    // scene without a holder.
    Seconds(3.5);
    Go("Level");
    // The level is loaded afresh, and its new holder must not be switched on by the earlier
    // reward.
    EXPECT_FALSE(level().plusCoinsHolder->activeSelf());
}

TEST_F(AdBridgeScreensTest, NoVideoSwapsTheOfferForTheNoticeAfterTheOfferHasClosed) {
    for (const char* scene : {"MainMenu", "Level"}) {
        SCOPED_TRACE(scene);
        Start();
        Go(scene);
        // Compares the text through a std::string; == on two char pointers would compare
        // addresses.
        const bool inMenu = std::string(scene) == "MainMenu";
        game::MenuManager& manager = inMenu ? *menu().menuManager : *level().menuManager;
        engine::GameObject* offer = inMenu ? menu().watchVideoPopup.get() : level().watchVideoPanel.get();
        engine::GameObject* notice = inMenu ? menu().videoNotAvailablePopup.get() : level().videoNotAvailablePanel.get();
        Open(manager, offer);
        // The message closes the offer in the same frame, but the notice has to wait until the
        // closing is over, because the manager shows one pop-up at a time.
        Send("VideoRewardStatus", "NotReady#6");
        EXPECT_FALSE(offer->GetComponent<game::Menu>()->IsOpen()) << "the offer closes at once";
        Seconds(1.0);
        // The notice comes between 1.0 s and 1.15 s after the message. A change to the closing
        // time of the offer has to keep this order.
        EXPECT_FALSE(notice->activeSelf());
        Seconds(0.15);
        EXPECT_TRUE(notice->activeSelf());
        EXPECT_EQ(PopUp(manager), "VideoNotAvailable");
    }
}

TEST_F(AdBridgeScreensTest, AnUnreachablePluginLeadsToTheNoticeToo) {
    StartAtMenu();
    Open(*menu().menuManager, menu().watchVideoPopup.get());
    // From here on the plug-in cannot be reached. No status message is sent in this test, so the
    // button's own call must notice the failure and lead to the notice.
    plugin().SetNoActivity(true);
    game::LevelSelectManager::levelSelectManager->WatchVideoAd();
    Seconds(1.2);
    EXPECT_EQ(MenuPopUp(), "VideoNotAvailable");
}

TEST_F(AdBridgeScreensTest, ANoticeThatCannotOpenDoesNotLeaveThePlayPaused) {
    Start();
    Go("Level");
    Open(*level().menuManager, level().watchVideoPanel.get());
    play().gamePaused = true;  // the hint's offer paused the play for its answer
    Send("VideoRewardStatus", "NotReady#6");
    // Once the offer has closed, another pop-up takes the screen before the notice comes.
    Seconds(1.02);
    // At 1.02 s the offer has gone, so the manager accepts another pop-up, and the notice is not
    // due yet. The ASSERT guards this narrow gap: if the other pop-up were refused, the test would
    // prove nothing.
    ASSERT_TRUE(level().menuManager->ShowPopUpMenu(
        level().levelFinishedCoinsRewardText->gameObject()->parent()->Find("PopUps/Other")));
    // Brings the total to 1.22 s, past the moment at which the notice would have opened.
    Seconds(0.2);
    EXPECT_EQ(LevelPopUp(), "Other");
    // The notice never opened, so closing it cannot end the pause; the bridge has to do that when
    // the opening is refused.
    EXPECT_FALSE(play().gamePaused);
}

TEST_F(AdBridgeScreensTest, ReadyThenPlaysTheVideo) {
    StartAtMenu();
    plugin().ClearRequests();
    // For placement 6 the answer leads straight to playing, and the number after the # is handed
    // on as the argument.
    Send("VideoRewardStatus", "Ready#6");
    EXPECT_EQ(plugin().requests(),
              (std::vector<RecordingPlugin::Request>{{"ShowVideoReward", PluginArgs{"6"}, false}}));
}

// ---- Doubling a play's coins.

TEST_F(AdBridgeScreensTest, TheDoubleCoinsOfferAndItsRewardPayOncePerResultsScreen) {
    Start();
    Go("Level");
    // The balance already holds these 14 coins, 100 + 14 = 114, so the reward may add only another
    // 14 to reach 128. The labels show the doubled sum, 14 + 14 = 28, not the amount just added.
    play().coinsCollected = 14;
    GlobalVariables::state.progress.coins = 114;  // the results paid the 14 once
    // Unlike placement 6, a ready video for placement 9 only brings up the offer; playing it is
    // left to the player.
    Send("VideoRewardStatus", "Ready#9");
    EXPECT_TRUE(level().doubleCoinsInterfaceHolder->activeSelf());
    plugin().ClearRequests();
    Send("VideoRewardStatus", "Reward#9");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 128);
    EXPECT_EQ(Int("Coins"), 128);
    EXPECT_EQ(level().plusCoinsTextHolder->text(), "+28");
    EXPECT_EQ(level().levelFinishedCoinsRewardText->text(), "28");
    EXPECT_TRUE(level().plusCoinsHolder->activeSelf());
    // The offer is animated away rather than switched off at once, so its holder is checked only
    // after the wait below.
    EXPECT_EQ(level().doubleCoinsInterfaceHolder->GetComponent<engine::Animator>()->GetCurrentStateName(),
              "DoubleCoinsButtonDepart");
    EXPECT_TRUE(Sent("DoubleCoinsVideoRewardClicked"));
    EXPECT_EQ(AddCoinsPlays(), 1);
    Seconds(5);
    EXPECT_TRUE(level().plusCoinsHolder->activeSelf()) << "nothing hides it again";

    EXPECT_FALSE(level().doubleCoinsInterfaceHolder->activeSelf()) << "the offer has left";

    // A video ready again on the same results screen does not bring the paid offer back.
    Send("VideoRewardStatus", "Ready#9");
    Seconds(1);
    EXPECT_FALSE(level().doubleCoinsInterfaceHolder->activeSelf());

    // A second reward on the same results screen pays nothing.
    Send("VideoRewardStatus", "Reward#9");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 128);
    EXPECT_EQ(AddCoinsPlays(), 1);

    // The next play's results may double again.
    Go("LoadingScene");
    // Loading the level again is what allows another doubling: 128 + 5 = 133. Without the detour
    // the second reward above would still be refused.
    Go("Level");
    play().coinsCollected = 5;
    Send("VideoRewardStatus", "Reward#9");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 133);
}

TEST_F(AdBridgeScreensTest, DoubleCoinsMessagesOutsideTheLevelOnlyLog) {
    StartAtMenu();
    Send("VideoRewardStatus", "Ready#9");
    Send("VideoRewardStatus", "Reward#9");
    // There is no play whose coins could be doubled in the menu, so the balance stays at 100 and
    // the log line is the only trace of the reward.
    EXPECT_EQ(GlobalVariables::state.progress.coins, 100);
    EXPECT_TRUE(world().LogContains("VIDEO AD REWARD"));
}

// ---- The other coins animation.

TEST_F(AdBridgeScreensTest, TheAddCoinsAnimationFindsItsHolderInEitherScene) {
    Start();
    world().AddScene("Holders", [](engine::Scene& s) {
        // The names and nesting matter: the coroutine has to find the holder by this path and the
        // number's text below it.
        engine::GameObject* holder = s.CreateObject("ScenePrefab")->CreateChild("Canvas")->CreateChild("+CoinsHolder");
        holder->CreateChild("AnimationHolder")->CreateChild("TextNumber")->AddComponent<engine::Text>();
        holder->SetActive(false);
    });
    Go("Holders");
    // No frame is stepped before the checks below, so the holder, the text and the sound must all
    // be set before the coroutine first waits.
    cms().StartCoroutine(cms().ShowAddCoinsAnimationCoroutine(35));
    // The holder starts switched off, so a search that covers inactive objects is needed.
    engine::GameObject* holder = world().engine().FindIncludingInactive("ScenePrefab/Canvas/+CoinsHolder");
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(holder->Find("AnimationHolder/TextNumber")->GetComponent<engine::Text>()->text(), "+35");
    EXPECT_EQ(AddCoinsPlays(), 1);
    // Unlike the video's "+20", this one has no delay: it is up at once and goes between 2.45 s
    // and 2.55 s.
    Seconds(2.45);
    EXPECT_TRUE(holder->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(holder->activeSelf());
}

// ---- Music and the time freeze.

TEST_F(AdBridgeScreensTest, AFullScreenAdStopsTheMenuMusicAndHoldsTheCurtain) {
    StartAtMenu();
    game::SoundManager& sound = *game::SoundManager::Instance();
    sound.Play_MenuMusic();
    Frames(3);
    ASSERT_TRUE(sound.menuMusic[0]->isPlaying());
    GlobalVariables::state.selection.locationIndex = 1;
    content().AssetBundleDownloadSceneCheck();  // the curtain: 2 s, then the loading scene
    Seconds(0.5);
    Send("RegulateMusic", "off");
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(sound.menuMusic[0]->isPlaying()) << "faded out frame by frame while time stands still";
    // Far longer than the curtain's 2 s, so a wait in real time would have changed the scene by
    // now.
    Seconds(10);
    EXPECT_EQ(Scene(), "MainMenu") << "the curtain waits in game time";
    Send("RegulateMusic", "on");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Frames(3);
    EXPECT_TRUE(sound.menuMusic[0]->isPlaying());
    // About 0.5 s of the curtain had passed before the freeze. With 1.4 s more it stands just
    // short of 2 s, and the next 0.2 s takes it over the limit, so the ten frozen seconds count
    // for nothing.
    Seconds(1.4);
    EXPECT_EQ(Scene(), "MainMenu");
    Seconds(0.2);
    EXPECT_EQ(Scene(), "LoadingScene");
}

TEST_F(AdBridgeScreensTest, MusicRegulationByScene) {
    struct Case {
        const char* scene;
        bool menuMusic, gameplayMusic;
    };
    const Case cases[] = {{"MainMenu", true, false}, {"Level", false, true}, {"LoadingScene", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Start();
        Go(c.scene);
        game::SoundManager& sound = *game::SoundManager::Instance();
        Send("RegulateMusic", "off");
        // Offs do not add up: however many arrive, a single on has to bring time back to 1. A
        // bridge that counted them would leave the game frozen.
        Send("RegulateMusic", "off");
        EXPECT_EQ(engine::Time::timeScale(), 0);
        Send("RegulateMusic", "Off");
        Send("RegulateMusic", "on");
        EXPECT_EQ(engine::Time::timeScale(), 1) << "twice off, once on: time runs";
        Frames(3);
        // The on message chooses the music by the current scene, and the loading scene gets none.
        EXPECT_EQ(sound.menuMusic[0]->isPlaying(), c.menuMusic);
        EXPECT_EQ(sound.gameplayMusic[0]->isPlaying(), c.gameplayMusic);
        Send("RegulateMusic", "off");
        Frames(3);
        EXPECT_FALSE(sound.menuMusic[0]->isPlaying());
        EXPECT_FALSE(sound.gameplayMusic[0]->isPlaying());
        // The time scale is static, so it has to be running again before the next round starts its
        // scene.
        Send("RegulateMusic", "on");
    }
}

TEST_F(AdBridgeScreensTest, TheMusicOnTwiceFromThePlugInPlaysOneMenuTrack) {
    StartAtMenu();
    game::SoundManager& sound = *game::SoundManager::Instance();
    sound.Play_MenuMusic();
    Frames(3);
    // The music already plays when the first on arrives, with no off before it, so each of the
    // three must leave the running track alone or replace it, not add another.
    for (int i = 0; i < 3; ++i) {
        Send("RegulateMusic", "on");
        Frames(3);
    }
    int playing = 0;
    // Sums over the whole list, since it does not matter which of the tracks is the one playing.
    for (const auto& track : sound.menuMusic) playing += track->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 1);
}

TEST_F(AdBridgeScreensTest, TheMusicSwitchOffKeepsTheMusicOffAfterAnAd) {
    // The switch was off before the menu opened (the menu starts its music when it opens).
    engine::PlayerPrefs::SetInt("SoundOn", 1);
    engine::PlayerPrefs::SetInt("MusicOn", 0);
    StartAtMenu();
    // The static switch is set as well as the saved one, because the sound code may already have
    // read its value.
    game::SoundManager::musicOn = 0;
    Send("RegulateMusic", "off");
    Send("RegulateMusic", "on");
    Frames(3);
    EXPECT_FALSE(game::SoundManager::Instance()->menuMusic[0]->isPlaying());
    // Time has to resume even though there is no music to bring back; the two must not depend on
    // each other.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// ---- Against the desktop stand-in: a whole rewarded video and an interstitial.

TEST_F(AdBridgeScreensTest, TheStandInsRewardedVideoPaysInTheMenuWithTheMusicStoppedMeanwhile) {
    StartAtMenu();
    // An empty map takes the place of the real environment, so variables set on the machine cannot
    // change the defaults.
    desktop::Settings settings = desktop::Settings::Defaults(engine::Environment::FromMap({}));
    settings.standIn.adOverlaySeconds = 0.5;
    auto standIn = std::make_unique<desktop::DesktopPlugin>(world().engine(), settings, std::filesystem::path());
    engine::PluginBridge::Install(standIn.get());
    game::SoundManager& sound = *game::SoundManager::Instance();
    sound.Play_MenuMusic();
    Open(*menu().menuManager, menu().watchVideoPopup.get());

    game::LevelSelectManager::levelSelectManager->WatchVideoAd();
    Frames(3);
    EXPECT_TRUE(standIn->overlay().active());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Frames(3);
    EXPECT_FALSE(sound.menuMusic[0]->isPlaying());
    EXPECT_EQ(GlobalVariables::state.progress.coins, 100) << "nothing paid while the video plays";
    // The overlay lasts 0.5 s, so it ends within this wait; the frames after it let the reward and
    // the music message be handled.
    Seconds(0.6);
    Frames(3);
    EXPECT_FALSE(standIn->overlay().active());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GlobalVariables::state.progress.coins, 120);
    EXPECT_EQ(menu().coinsNumber->text(), "120");
    EXPECT_TRUE(sound.menuMusic[0]->isPlaying());
    // Passes the 0.3 s delay before the "+20" is shown.
    Seconds(0.4);
    EXPECT_TRUE(menu().plusCoinsHolder->activeSelf());

    // Without videos the stand-in answers "not ready": the notice instead of a video.
    standIn->switches().videosReady = false;
    // Lets the first reward's animation and the closing of its offer finish, so that the offer can
    // be opened again.
    Seconds(3);
    Open(*menu().menuManager, menu().watchVideoPopup.get());
    game::LevelSelectManager::levelSelectManager->WatchVideoAd();
    Seconds(1.3);
    EXPECT_EQ(MenuPopUp(), "VideoNotAvailable");
    EXPECT_EQ(GlobalVariables::state.progress.coins, 120);

    // The game-over interstitial freezes time around its overlay too.
    GlobalVariables::state.levels.levelStars = {{3}, {3}, {3}, {0}};
    KestrovaCMS::Instance()->ShowGameOverInterstitial();
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Seconds(0.6);
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    bool asked = false;
    for (const auto& line : standIn->requests()) asked = asked || line == "ShowInterstitial(\"3\")";
    EXPECT_TRUE(asked);
    // Uninstalling comes first; the other way round, the bridge would hold a pointer to a
    // destroyed plug-in.
    engine::PluginBridge::Install(nullptr);
    standIn.reset();
}

}  // namespace
