/*
 * Drives native ad loading frame by frame in a test world. DesktopMobileAds creates a loader, the
 * test attaches handlers and calls Load, and the result reaches a handler during a later step.
 * Built with the engine alone, it makes loads fail; built with true and a number of milliseconds,
 * it delivers a sample ad once that much real time has passed.
 */
#include <gtest/gtest.h>

#include "desktop/ads/DesktopMobileAds.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using desktop::DesktopMobileAds;
using desktop::DesktopNativeAdLoader;
using desktop::NativeAdSchedule;
using testing_support::TestWorld;

namespace {

// Records what a loader reports, in order. The handlers capture `this`, so the object must stay
// where it is and remain alive for as long as the watched loader can still report.
struct Events {
    std::vector<std::string> lines;
    std::optional<NativeAd> ad;
    void Watch(NativeAdLoader& loader) {
        loader.SetOnLoaded([this](const NativeAd& a) {
            lines.push_back("loaded");
            ad = a;
        });
        loader.SetOnFailed([this](const std::string& reason) { lines.push_back("failed: " + reason); });
    }
};

TEST(DesktopMobileAdsTest, InitialisationIsRecorded) {
    TestWorld world;
    DesktopMobileAds ads(world.engine());
    ads.Initialise("ca-app-pub-0000000000000000~0000000000");
    EXPECT_EQ(ads.initialisations(), std::vector<std::string>{"ca-app-pub-0000000000000000~0000000000"});
}

TEST(DesktopMobileAdsTest, LoadsFailByDefaultOnTheNextFrameNeverInsideLoad) {
    TestWorld world;
    DesktopMobileAds ads(world.engine());
    auto loader = ads.CreateNativeAdLoader("11111111");
    Events events;
    events.Watch(*loader);
    loader->Load();
    EXPECT_TRUE(events.lines.empty());
    world.Step();
    EXPECT_EQ(events.lines, std::vector<std::string>{std::string("failed: ") + NativeAdSchedule::kNoFillReason});
    // One Load gives one answer: three further frames leave the count at 1.
    world.StepFrames(3);
    EXPECT_EQ(events.lines.size(), 1u);
    EXPECT_EQ(loader->placementId(), "11111111");
}

TEST(DesktopMobileAdsTest, TheSuccessModeServesTheSampleAdAfterItsRealTimeEvenWithGameTimeFrozen) {
    TestWorld world;
    DesktopMobileAds ads(world.engine(), true, 500);
    // Game time stands still from here, so the 500 ms delay can only run out on the real-time
    // clock.
    world.engine().time().timeScale = 0;
    auto loader = ads.CreateNativeAdLoader("11111111");
    Events events;
    events.Watch(*loader);
    loader->Load();
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and past
    // it.
    world.StepSeconds(0.45);
    EXPECT_TRUE(events.lines.empty());
    world.StepSeconds(0.1);
    ASSERT_EQ(events.lines, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(events.ad);
    EXPECT_EQ(events.ad->images.size(), 2u);
    EXPECT_FALSE(events.ad->icon.empty());
    EXPECT_FALSE(events.ad->headline.empty());
    EXPECT_FALSE(events.ad->callToAction.empty());
    EXPECT_FALSE(events.ad->adChoicesLogo.empty());
    auto desktopLoader = std::static_pointer_cast<DesktopNativeAdLoader>(loader);
    EXPECT_EQ(desktopLoader->loadedAd()->headline, events.ad->headline);
}

TEST(DesktopMobileAdsTest, AnInstantSuccessStillWaitsForTheNextFrame) {
    TestWorld world;
    // A delay of zero does not make the load synchronous, so callers can rely on Load returning
    // before a handler runs.
    DesktopMobileAds ads(world.engine(), true, 0);
    auto loader = ads.CreateNativeAdLoader("p");
    Events events;
    events.Watch(*loader);
    loader->Load();
    EXPECT_TRUE(events.lines.empty());
    world.Step();
    EXPECT_EQ(events.lines, std::vector<std::string>{"loaded"});
}

TEST(DesktopMobileAdsTest, AHandlerThatLoadsAgainGetsItsAnswerOnALaterFrame) {
    TestWorld world;
    DesktopMobileAds ads(world.engine());
    auto loader = ads.CreateNativeAdLoader("p");
    int failures = 0;
    // The handler captures the loader pointer by reference. A copy would make the loader own
    // itself through its handler and never be released.
    loader->SetOnFailed([&](const std::string&) {
        ++failures;
        loader->Load();  // the ad cell retries at once
    });
    loader->Load();
    // Each failure starts a load that is answered one frame later, so three frames give three
    // failures. An answer within the same frame would push the count higher.
    world.StepFrames(3);
    EXPECT_EQ(failures, 3);
}

TEST(DesktopMobileAdsTest, RegisteredViewsAndPressesAreRecorded) {
    TestWorld world;
    DesktopMobileAds ads(world.engine(), true, 0);
    GameObject* button = nullptr;
    GameObject* icon = nullptr;
    world.Build([&](Scene& s) {
        button = s.CreateObject("CallToActionButton");
        icon = s.CreateObject("AdIcon");
    });
    auto loader = std::static_pointer_cast<DesktopNativeAdLoader>(ads.CreateNativeAdLoader("p"));
    loader->RegisterView(NativeAdView::CallToAction, button);
    loader->RegisterView(NativeAdView::Icon, icon);
    // Views are recorded as kind and object name, in the order of registration.
    EXPECT_EQ(loader->registeredViews(),
              (std::vector<std::pair<NativeAdView, std::string>>{{NativeAdView::CallToAction, "CallToActionButton"},
                                                                {NativeAdView::Icon, "AdIcon"}}));
    // A press before an ad has loaded is logged and still counted, which is why the total below is
    // 2 and not 1.
    loader->PressCallToAction();
    EXPECT_TRUE(world.LogContains("with no ad loaded"));
    loader->Load();
    world.Step();
    loader->PressCallToAction();
    EXPECT_EQ(loader->callToActionPresses(), 2);
    EXPECT_TRUE(world.LogContains(LogLevel::Info, loader->loadedAd()->headline));
    EXPECT_EQ(ads.loaders().size(), 1u);
}

TEST(DesktopMobileAdsTest, LoadersOutlivingTheStandInOrDroppedMidLoadAreHarmless) {
    TestWorld world;
    std::shared_ptr<NativeAdLoader> orphan;
    {
        DesktopMobileAds ads(world.engine());
        orphan = ads.CreateNativeAdLoader("p");
        bool called = false;
        auto dropped = ads.CreateNativeAdLoader("q");
        dropped->SetOnFailed([&](const std::string&) { called = true; });
        dropped->Load();
        // The pending load is abandoned together with its loader. The step that would have
        // delivered the failure must not call the handler.
        dropped.reset();
        world.Step();
        EXPECT_FALSE(called);
    }
    // The DesktopMobileAds that created this loader was destroyed at the end of the block. Load
    // then logs a warning and does not touch the destroyed object.
    orphan->Load();
    world.StepFrames(2);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "the ads stand-in is gone"));
}

}  // namespace
