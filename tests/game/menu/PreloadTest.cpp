/*
 * Tests the splash screen: its bar follows the progress of the promoted games' catalogue, and once
 * full it leads to the main menu, directly or by way of a start interstitial. The catalogue's
 * progress and the interstitial's announcement are static values which the tests set after
 * StartSplash, in place of a real download or a phone's plug-in. Time is stepped by hand, so each
 * wait is measured against the splash's own delays. A separate test at the end checks which
 * picture names the catalogue accepts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/Preload.h"
#include "game/state/FakeLoading.h"
#include "game/state/KestrovaCMS.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/screens/GameScenesFixture.h"

using game::CrossPromotion;
using game::KestrovaCMS;
using game::Preload;

namespace {

class PreloadTest : public screens_tests::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        // The built-in catalogue's icons and covers are real pictures.
        engine::SdlImageDecoder::Install();
        // The catalogue's state is static and outlives a test. It is reset before and after each
        // one, so nothing leaks in from an earlier test or out to a later one.
        CrossPromotion::ResetStatics();
    }
    void TearDown() override {
        CrossPromotion::ResetStatics();
        GameScenesFixture::TearDown();
    }
    void StartSplash() {
        world().LoadScene("Splash");
        // The loader and the splash start with the first frame.
        world().Step();
        // Requests made while the scene starts are dropped, so the counts in the tests cover only
        // what the splash does afterwards.
        plugin().ClearRequests();
    }
    // Gives -1 when the scene has no bar, a value no real fill can have, so a missing bar is not
    // mistaken for an empty one.
    float Fill() {
        engine::GameObject* bar = world().engine().Find(Preload::kProgressBarPath);
        return bar ? bar->GetComponent<engine::Image>()->fillAmount() : -1;
    }
    double Now() { return world().engine().time().time; }
    // Holds the catalogue loader back, as a download in progress would.
    static void CatalogueAt(float progress) {
        // Both values are set together: a progress of 1 alone does not mean finished, and one test
        // relies on that difference.
        CrossPromotion::progress = progress;
        CrossPromotion::loadingFinished = false;
    }
};

TEST_F(PreloadTest, TheBuiltInCatalogueRefillsTheBarAndTheSplashEndsInTheMainMenu) {
    StartSplash();
    // The built-in catalogue is complete after the first frame, so the movement of the bar below
    // is a refill for show and not real loading.
    EXPECT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_FLOAT_EQ(CrossPromotion::progress, 1);
    ASSERT_NE(CrossPromotion::instance, nullptr);
    EXPECT_FALSE(CrossPromotion::instance->crossPromotionData.empty());
    world().StepSeconds(0.54);
    // The refill has begun: the bar is partly full, not yet full.
    EXPECT_GT(Fill(), 0);
    EXPECT_LT(Fill(), 0.5f);
    const double start = Now();
    // The limit of 5 s only keeps a stuck splash from running on; the real timing is checked
    // below.
    StepUntilSceneIs("MainMenu", 5);
    ASSERT_EQ(Active(), "MainMenu");
    // About 51 frames of refill and the last 0.2 s.
    EXPECT_NEAR(Now() - start, 0.85 + 0.2, 0.15);
    EXPECT_TRUE(game::FakeLoading::showFakeLoading);
    EXPECT_EQ(plugin().CountOf("CMSLoadingHidden"), 1);
    EXPECT_EQ(plugin().CountOf("StartInterstitialBeforeSplashFinished"), 1);
    EXPECT_EQ(plugin().CountOf("ShowStartInterstitial"), 0);
    // The loader stays for the menu's more-games screens.
    EXPECT_NE(CrossPromotion::instance, nullptr);
}

TEST_F(PreloadTest, ASlowCatalogueIsFollowedByTheBarWithNoRefill) {
    StartSplash();
    CatalogueAt(0);
    world().StepSeconds(0.6);
    CatalogueAt(0.4f);
    // Four seconds pass with progress unchanged and the bar must not creep on: here it follows the
    // loader and not the clock.
    world().StepSeconds(4);
    EXPECT_NEAR(Fill(), 0.4f, 1e-4);
    EXPECT_EQ(Active(), "Splash");
    CrossPromotion::progress = 1;
    CrossPromotion::loadingFinished = true;
    world().StepFrames(2);
    EXPECT_FLOAT_EQ(Fill(), 1);
    const double full = Now();
    StepUntilSceneIs("MainMenu", 2);
    ASSERT_EQ(Active(), "MainMenu");
    // Only the closing 0.2 s remains. A refill would add about 0.85 s and miss the 0.05 s
    // tolerance by far.
    EXPECT_NEAR(Now() - full, 0.2, 0.05);
}

TEST_F(PreloadTest, ProgressAtOneWithoutAFinishedSourceFillsTheBarAtOnce) {
    StartSplash();
    CatalogueAt(1);
    world().StepSeconds(0.52);
    // The first test finds the bar less than half full at 0.54 s; here it is full at 0.52 s, so no
    // refill took place.
    EXPECT_FLOAT_EQ(Fill(), 1);
    StepUntilSceneIs("MainMenu", 0.3);
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(PreloadTest, AnAnnouncedStartInterstitialIsShownAndItsHandBackLoadsTheMenuOnce) {
    StartSplash();
    // The plug-in's announcement, which may come at any time before the splash ends.
    KestrovaCMS::startInterstitialReady = true;
    KestrovaCMS::START_INTERSTITIAL_ID = 12;
    world().StepSeconds(2.0);
    ASSERT_EQ(plugin().CountOf("ShowStartInterstitial"), 1);
    // The id set as a number above reaches the plug-in as text, and it is the only argument.
    EXPECT_EQ(plugin().requests().back().args, engine::PluginArgs{"12"});
    EXPECT_EQ(Active(), "Splash");
    EXPECT_EQ(plugin().CountOf("CMSLoadingHidden"), 0);
    world().PostMessage("Preload", "LoadSceneSetFakeLoading", "");
    // The second hand-back must do nothing: the counts below stay at 1.
    world().PostMessage("Preload", "LoadSceneSetFakeLoading", "");
    world().StepFrames(2);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(plugin().CountOf("CMSLoadingHidden"), 1);
    EXPECT_EQ(plugin().CountOf("StartInterstitialBeforeSplashFinished"), 1);
}

TEST_F(PreloadTest, AStartInterstitialThatNeverHandsBackTimesOutIntoTheMenu) {
    StartSplash();
    // The plug-in's announcement, which may come at any time before the splash ends.
    KestrovaCMS::startInterstitialReady = true;
    KestrovaCMS::START_INTERSTITIAL_ID = 3;
    // Counts the timeout from about 1.5 s into the splash and stops half a second short of it. The
    // next wait of up to 1 s then reaches across the deadline.
    world().StepSeconds(1.5 + Preload::kStartInterstitialTimeout - 0.5);
    EXPECT_EQ(Active(), "Splash");
    StepUntilSceneIs("MainMenu", 1);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(plugin().CountOf("CMSLoadingHidden"), 1);
}

TEST_F(PreloadTest, AStartInterstitialStillShowingHoldsTheSplashUntilItHandsBack) {
    StartSplash();
    KestrovaCMS::startInterstitialReady = true;
    KestrovaCMS::START_INTERSTITIAL_ID = 3;
    world().StepSeconds(2.0);
    ASSERT_EQ(plugin().CountOf("ShowStartInterstitial"), 1);
    // The ad is up: the plug-in stops the music and freezes the game's time.
    world().PostMessage("KestrovaCMS", "RegulateMusic", "off");
    // Three times the timeout passes while the game's time stands still, so the fallback, which
    // counts game time, does not come due.
    world().StepSeconds(Preload::kStartInterstitialTimeout * 3);
    EXPECT_EQ(Active(), "Splash") << "no menu under an ad that still shows";
    // The ad closes; the plug-in gives the time back and hands over.
    world().PostMessage("KestrovaCMS", "RegulateMusic", "on");
    world().StepSeconds(2);
    EXPECT_EQ(Active(), "Splash");
    // Giving the time back was not enough to leave the splash; this message is what loads the
    // menu.
    world().PostMessage("Preload", "LoadSceneSetFakeLoading", "");
    world().StepFrames(2);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(plugin().CountOf("CMSLoadingHidden"), 1);
}

TEST_F(PreloadTest, AfterTheAdClosesWithoutAHandBackTheFallbackStillLeadsOn) {
    StartSplash();
    KestrovaCMS::startInterstitialReady = true;
    KestrovaCMS::START_INTERSTITIAL_ID = 3;
    world().StepSeconds(2.0);
    world().PostMessage("KestrovaCMS", "RegulateMusic", "off");
    world().StepSeconds(20);
    world().PostMessage("KestrovaCMS", "RegulateMusic", "on");
    // The splash must still hold 1 s before a full timeout has passed since the ad closed, which
    // shows that the 20 s under the ad were not counted. The 2 s that follow take in the deadline.
    world().StepSeconds(Preload::kStartInterstitialTimeout - 1);
    EXPECT_EQ(Active(), "Splash");
    StepUntilSceneIs("MainMenu", 2);
    EXPECT_EQ(Active(), "MainMenu");
}

// A picture name and whether IsPlainName should accept it.
struct NameCase {
    const char* name;
    bool plain;
};

TEST(CrossPromotionNames, OnlyPlainPictureNamesBecomeFileNames) {
    // Letters, digits, underscores, hyphens and single dots pass. An empty name, two dots in a
    // row, slashes, colons, spaces, percent signs and bytes outside ASCII do not, so an accepted
    // name cannot lead out of its folder.
    const NameCase cases[] = {
        {"harbour_lights_icon", true}, {"icon-2.v1", true}, {"", false},       {"..", false},
        {"a..b", false},               {"../x", false},     {"dir/icon", false}, {"C:icon", false},
        {"ic on", false},              {"ikona\xC5\xA1", false}, {"%2e%2e", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CrossPromotion::IsPlainName(c.name), c.plain) << c.name;
}

}  // namespace
