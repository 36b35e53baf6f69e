/*
 * Drives scripted keys, pointer events and touches through a test world and checks what the
 * engine's input reports frame by frame. Events are queued on the world first and become visible
 * through the engine's input after the next step, so each check follows a step. The last test
 * attaches a scripted backend to a bare engine instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(InputTest, WentDownHoldsForExactlyOneFrame) {
    TestWorld world;
    world.Build([](Scene&) {});
    world.PressKey(KeyCode::Escape);
    std::vector<bool> down, held;
    // The scripted press lasts one frame, so both the edge and the held state read true, false,
    // false.
    for (int i = 0; i < 3; ++i) {
        world.Step();
        down.push_back(world.engine().input().GetKeyDown(KeyCode::Escape));
        held.push_back(world.engine().input().GetKey(KeyCode::Escape));
    }
    EXPECT_EQ(down, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(held, (std::vector<bool>{true, false, false}));
}

TEST(InputTest, ThePointerIsFingerZeroWithItsPhasesInOrder) {
    TestWorld world;
    world.Build([](Scene&) {});
    Input& in = world.engine().input();
    std::vector<TouchPhase> phases;
    // Steps once and records the phase. The touch count is asserted first because the lines after
    // it read touch 0.
    auto frame = [&] {
        world.Step();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).fingerId, 0);
        phases.push_back(in.GetTouch(0).phase);
    };
    world.input().PointerDown({100, 100});
    frame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    world.input().PointerMove({130, 100});
    frame();
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 30);
    // No event was queued since the last step, so this frame yields Stationary.
    frame();
    world.input().PointerUp();
    frame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The ended touch was reported for one frame; one more step removes it.
    world.Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Ended}));
}

TEST(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsSeen) {
    TestWorld world;
    world.Build([](Scene&) {});
    Input& in = world.engine().input();
    const std::vector<Touch> two = {Touch{0, {10, 10}, {}, TouchPhase::Began}, Touch{1, {50, 50}, {}, TouchPhase::Began}};
    world.input().QueueTouches(two);
    world.Step();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    in.SetMultiTouchEnabled(false);
    // The same two touches are queued again, so the drop from 2 to 1 comes from the switch alone.
    world.input().QueueTouches(two);
    world.Step();
    EXPECT_EQ(in.touchCount(), 1);
}

}  // namespace

namespace {

TEST(InputTest, TheScreenIsKnownBeforeTheFirstFrame) {
    engine::Engine e;
    engine::ScriptedInput input;
    input.SetScreen(2048, 1536, 264);
    // Attaching the backend is enough to publish the screen size and dpi; no frame is run here.
    e.SetInputBackend(&input);
    EXPECT_EQ(e.input().screenWidth(), 2048);
    EXPECT_EQ(e.input().screenHeight(), 1536);
    EXPECT_FLOAT_EQ(e.input().dpi(), 264);
}

}  // namespace
