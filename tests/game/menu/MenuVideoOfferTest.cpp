/*
 * Follows the coin bar's offer from the tap on its plus to the outcome: paid coins, a "not
 * available" pop-up, or an offer that stays closed or does nothing. Most tests choose the
 * plug-in's behaviour with UsePhone and then let AskForTheVideo boot the game and say yes. The
 * plug-in goes in before Boot in every test. Results are read from the game's state, from the name
 * of the open pop-up and from the plug-in's own record of requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/plugin/DesktopPlugin.h"
#include "desktop/settings/Settings.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Text.h"
#include "tests/game/menu/MenuOffersFixture.h"

namespace {

// The coin bar's video offer with the desktop's stand-in plug-in: its video is a full-screen
// overlay held in real time, then the reward arrives as a phone's plug-in sends it.
class MenuVideoOfferTest : public menu_tests::MenuOffersFixture {
protected:
    // The bridge was given a bare pointer to the plug-in, so it is emptied before phone_ is
    // destroyed. The plug-in in turn was built on the world's engine and goes before the fixture
    // takes its own things down.
    void TearDown() override {
        engine::PluginBridge::Install(nullptr);
        phone_.reset();
        MenuOffersFixture::TearDown();
    }
    // The settings start from an empty environment, so variables set on the machine running the
    // tests cannot change them.
    void UsePhone(bool videosReady, bool otherStore = false) {
        desktop::Settings settings = desktop::Settings::Defaults(engine::Environment::FromMap({}));
        // The waits in the tests lean on this half second: a step of 0.6 s is enough to see the
        // overlay close.
        settings.standIn.adOverlaySeconds = 0.5;
        settings.standIn.videosReady = videosReady;
        settings.standIn.amazonEdition = otherStore;
        settings.standIn.versionCode = 100000;  // no update prompt in the way
        phone_ = std::make_unique<desktop::DesktopPlugin>(world().engine(), settings, std::filesystem::path());
        // Any address counts as reachable, so the outcome does not depend on the machine's
        // network.
        phone_->SetConnectivityProbe([](const std::string&) { return true; });
        engine::PluginBridge::Install(phone_.get());
    }
    // Start, the map (its interstitial over), then the coin bar's "+" and the offer's yes.
    void AskForTheVideo() {
        NotAFirstRun();
        Boot();
        OpenMenu();
        TapObject(R().startButton->gameObject());
        world().StepSeconds(2.0);
        // A failed ASSERT returns from this helper only, and the test that called it carries on
        // with its next line.
        ASSERT_EQ(CurrentMenu(), "LevelSelect");
        TapPath(R().menuManager->gameObject(), "TopBar/CoinCounter/PlusButton");
        ASSERT_EQ(CurrentPopUp(), "WatchVideo");
        world().StepSeconds(1.1);
        TapPath(R().watchVideoPopup.get(), "AnimationHolder/Body/YesButton");
    }
    // Counts the recorded requests that begin with the method's name and an opening bracket. The
    // bracket keeps a name from also matching a longer one that starts the same way.
    int Requests(const std::string& method) {
        int n = 0;
        for (const std::string& line : phone_->requests())
            if (line.rfind(method + "(", 0) == 0) ++n;
        return n;
    }
    // Empty until UsePhone runs, so Requests and the journal can be read only after that.
    std::unique_ptr<desktop::DesktopPlugin> phone_;
};

TEST_F(MenuVideoOfferTest, AWatchedVideoPaysItsCoinsAndShowsThePlusForAMoment) {
    UsePhone(true);
    AskForTheVideo();
    // Read after the tap on yes but before another frame runs, so it is the balance before any
    // reward.
    const int coins = G::state.progress.coins;
    EXPECT_EQ(Requests("IsVideoRewardAvailable"), 1);
    world().Step();
    world().Step();
    EXPECT_EQ(Requests("ShowVideoReward"), 1);
    EXPECT_EQ(G::state.progress.coins, coins) << "nothing is paid while the video plays";
    // The overlay holds 0.5 s of real time; the reward comes as it closes.
    world().StepSeconds(0.6);
    ASSERT_EQ(G::state.progress.coins, coins + G::state.configuration.coinsForWatchedVideo);
    // The new balance must be stored as well as held in memory.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), G::state.progress.coins);
    EXPECT_EQ(R().coinsNumber->text(), std::to_string(G::state.progress.coins));
    EXPECT_FALSE(R().plusCoinsHolder->activeSelf()) << "the plus waits 0.3 s";
    // About 0.1 s of the plus's delay had passed at the last check, 0.6 less the overlay's 0.5.
    // Another 0.35 s makes about 0.45, past the 0.3 s it waits.
    world().StepSeconds(0.35);
    EXPECT_TRUE(R().plusCoinsHolder->activeSelf());
    EXPECT_EQ(R().plusCoinsNumberText->text(), "+" + std::to_string(G::state.configuration.coinsForWatchedVideo));
    world().StepSeconds(2.6);
    EXPECT_FALSE(R().plusCoinsHolder->activeSelf());
    EXPECT_EQ(CurrentPopUp(), "");
    int events = 0;
    // The comparison adds 1 for each line that holds the name, so a line naming it twice still
    // counts once.
    for (const std::string& line : phone_->journal().lines()) events += line.find("VideoRewardClicked") != std::string::npos;
    EXPECT_EQ(events, 1);
}

TEST_F(MenuVideoOfferTest, NoVideoSwapsTheOfferForTheNotAvailablePopUp) {
    UsePhone(false);
    AskForTheVideo();
    const int coins = G::state.progress.coins;
    world().Step();
    world().Step();
    EXPECT_EQ(Requests("ShowVideoReward"), 0);
    // Two frames are enough to close the offer, while its replacement needs more than a second.
    // For that second neither pop-up is the open one.
    EXPECT_FALSE(R().watchVideoPopup->GetComponent<game::Menu>()->IsOpen()) << "the offer closes at once";
    world().StepSeconds(1.0);
    EXPECT_NE(CurrentPopUp(), "VideoNotAvailable");
    world().StepSeconds(0.2);
    EXPECT_EQ(CurrentPopUp(), "VideoNotAvailable");
    EXPECT_EQ(G::state.progress.coins, coins);
}

TEST_F(MenuVideoOfferTest, TheOtherStoresEditionOffersTheVideoButItsYesOnlyClicks) {
    UsePhone(true, true);
    AskForTheVideo();
    // UsePhone set the edition only in the plug-in's settings; this makes sure it has reached the
    // game's state before the checks that depend on it.
    ASSERT_TRUE(G::state.platform.isAmazon);
    world().StepSeconds(1);
    EXPECT_EQ(Requests("IsVideoRewardAvailable"), 0);
    EXPECT_EQ(CurrentPopUp(), "WatchVideo") << "the offer stays open";
}

// Both taps hit the same button, 0.1 s and about 1.3 s after a world is chosen, so only the state
// of the strips can explain the different answers.
TEST_F(MenuVideoOfferTest, TheCoinBarOffersNothingWhileTheMapsStripsChange) {
    UsePhone(true);
    NotAFirstRun();
    Boot();
    OpenMenu();
    TapObject(R().startButton->gameObject());
    world().StepSeconds(2.0);
    TapObject(R().worldsScrollRectHolder->GetChild(0)->GetChild(0));
    world().StepSeconds(0.1);
    TapPath(R().menuManager->gameObject(), "TopBar/CoinCounter/PlusButton");
    EXPECT_EQ(CurrentPopUp(), "") << "the worlds wait, the levels are not shown yet";
    world().StepSeconds(1.2);
    TapPath(R().menuManager->gameObject(), "TopBar/CoinCounter/PlusButton");
    EXPECT_EQ(CurrentPopUp(), "WatchVideo") << "on the levels strip the offer opens";
}

TEST_F(MenuVideoOfferTest, ThePlusOfAVideoPaidJustBeforeTheMenuIsReplacedTouchesNothingOfTheNextScene) {
    UsePhone(true);
    NotAFirstRun();
    Boot();
    OpenMenu();
    const int coins = G::state.progress.coins;
    // The reward is posted straight to its receiver, without an offer or an overlay, so one frame
    // is enough to pay it.
    world().PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#6");
    world().Step();
    ASSERT_EQ(G::state.progress.coins, coins + G::state.configuration.coinsForWatchedVideo);
    // A new menu replaces this one within the plus's first 0.3 s.
    OpenMenu();
    // Each frame is checked because the plus goes away again by itself, and a single look at the
    // end could miss it.
    for (int f = 0; f < 200; ++f) {
        world().Step();
        ASSERT_FALSE(R().plusCoinsHolder->activeSelf()) << "the new menu's plus is not the old video's, frame " << f;
    }
    // And a video paid in the menu just before the loading scene.
    world().PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#6");
    world().Step();
    world().LoadScene("LoadingScene");
    world().StepSeconds(3.2);
    // Both rewards count against the balance read at the start: replacing the menu cancels the
    // display of the plus, not the payment.
    EXPECT_EQ(G::state.progress.coins, coins + 2 * G::state.configuration.coinsForWatchedVideo);
}

}  // namespace
