/*
 * Shows ads on a FullScreenAdOverlay in a headless TestWorld and steps the engine by hand, so that
 * the moment each callback runs can be pinned down. The shown callback runs inside Show when no
 * other ad is up, while the done callback waits for a later frame. Requests made meanwhile wait in
 * order, and destroying the overlay drops its pending callback.
 */
#include <gtest/gtest.h>

#include "desktop/plugin/FullScreenAdOverlay.h"
#include "tests/support/TestWorld.h"

using desktop::FullScreenAdOverlay;
using Kind = desktop::FullScreenAdOverlay::Kind;
using testing_support::TestWorld;

namespace {

TEST(FullScreenAdOverlayTest, AnAdOfNoTimeStaysUpUntilTheNextFrame) {
    TestWorld world;
    FullScreenAdOverlay overlay(world.engine());
    std::vector<std::string> events;
    overlay.Show(Kind::Interstitial, "2", 0, [&] { events.push_back("shown"); }, [&] { events.push_back("done"); });
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
    EXPECT_TRUE(overlay.active());
    EXPECT_EQ(overlay.caption(), "Advertisement (0 s)");
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "done"}));
    EXPECT_FALSE(overlay.active());
    EXPECT_FALSE(overlay.swallowsInput());
    EXPECT_EQ(overlay.title(), "");
}

TEST(FullScreenAdOverlayTest, ItCountsRealTimeNotGameTime) {
    TestWorld world;
    FullScreenAdOverlay overlay(world.engine());
    bool done = false;
    world.engine().time().timeScale = 0;
    overlay.Show(Kind::RewardedVideo, "6", 1, nullptr, [&] { done = true; });
    // With the game clock stopped, 0.9 s of frames still uses up 0.9 of the ad's 1 s; the
    // countdown is allowed one frame of error.
    world.StepSeconds(0.9);
    EXPECT_FALSE(done);
    EXPECT_NEAR(overlay.secondsLeft(), 0.1, TestWorld::kFrame);
    world.StepSeconds(0.1);
    EXPECT_TRUE(done);
}

TEST(FullScreenAdOverlayTest, TheNextAdComesUpOnlyAfterTheFinishedOnesCallback) {
    TestWorld world;
    FullScreenAdOverlay overlay(world.engine());
    std::vector<std::string> events;
    auto note = [&](std::string e) { return [&events, e] { events.push_back(e); }; };
    overlay.Show(Kind::Interstitial, "2", 0, note("shown 2"), [&] {
        events.push_back("done 2");
        // An ad asked for from the finishing callback comes up once, after it.
        overlay.Show(Kind::StartInterstitial, "12", 0, note("shown 12"), note("done 12"));
    });
    overlay.Show(Kind::RewardedVideo, "6", 0, note("shown 6"), note("done 6"));
    EXPECT_EQ(overlay.waiting(), 1u);
    // Finishing ad 2 runs its callback, which queues ad 12 behind the waiting ad 6, so 6 is shown
    // before 12.
    world.StepFrames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"shown 2", "done 2", "shown 6", "done 6", "shown 12", "done 12"}));
}

TEST(FullScreenAdOverlayTest, DestroyingItStopsItsFrameCallback) {
    TestWorld world;
    bool done = false;
    {
        FullScreenAdOverlay overlay(world.engine());
        overlay.Show(Kind::Interstitial, "2", 0, nullptr, [&] { done = true; });
    }
    // These frames run after the overlay's scope has closed, so a callback still registered with
    // the engine would reach a dead object.
    world.StepFrames(2);
    EXPECT_FALSE(done);
}

}  // namespace
