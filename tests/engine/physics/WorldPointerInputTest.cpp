/*
 * Drives WorldPointerInput with simulated pointer and touch input in a small world and checks
 * which objects hear down, up and click. The fixture's recorders write what they hear into one
 * journal; a test queues input, steps the world so that a frame reads it, and compares the journal
 * with the trigger lines filtered out. Where the steps are placed therefore decides which frame
 * sees which input. The tests at the end look at the press record instead, which keeps how far the
 * press strayed, when it ended and whether a second finger came.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/WorldPointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using physics_tests::Journal;
using physics_tests::Recorder;
using testing_support::TestWorld;

namespace {

using Strings = std::vector<std::string>;

// A 1920 x 1080 screen and a main camera at (0, 0, -10) of size 5: 108 pixels per world unit,
// the screen's centre at the world's origin.
Vector2 ScreenOf(Vector2 world) { return {960 + 108 * world.x, 540 + 108 * world.y}; }

// Two memory cards over a background, under a flashlight's trigger.
class WorldPointerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform()->SetPosition({0, 0, -10});
            camera = cam->AddComponent<Camera>();
            // Along z the light lies nearest to the camera, 9 units away, then the cards at 10 and
            // the background at 20. The light spans x -4 to 0 and so covers the whole of CardA,
            // but none of CardB, which starts at x 1.
            background = Make(s, "Background", {0, 0, 10}, {16, 9});
            cardA = Make(s, "CardA", {-2, 0, 0}, {2, 3});
            cardB = Make(s, "CardB", {2, 0, 0}, {2, 3});
            GameObject* light = Make(s, "Light", {-2, 0, -1}, {4, 4});
            light->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        });
        input = &WorldPointerInput::Ensure();
        world.Step();
    }
    // The predicate is static, so it outlives the test that set it. One left in place could block
    // presses in later tests, and one that captures a test's locals by reference would read them
    // after they are gone.
    void TearDown() override { WorldPointerInput::SetBlockPredicate(nullptr); }

    GameObject* Make(Scene& s, const char* name, Vector3 position, Vector2 size) {
        GameObject* o = s.CreateObject(name);
        o->transform()->SetPosition(position);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        o->AddComponent<Recorder>(&journal);
        return o;
    }

    // Press and release fall in separate frames, so a tap takes two steps.
    void Tap(Vector2 worldPoint) {
        world.input().PointerDown(ScreenOf(worldPoint));
        world.Step();
        world.input().PointerUp();
        world.Step();
    }

    // The press reports only: the light's trigger reports go to the same recorders.
    Strings Presses() const {
        // The spaces around the words matter: a trigger line names a second object after the verb,
        // as in "Light enter CardA", while a press line such as "CardA down" ends with it and
        // passes the filter.
        Strings out;
        for (const auto& line : journal)
            if (line.find(" enter ") == std::string::npos && line.find(" stay ") == std::string::npos &&
                line.find(" exit ") == std::string::npos)
                out.push_back(line);
        return out;
    }

    Journal journal;  // declared before the world: teardown may still report
    TestWorld world;
    Camera* camera = nullptr;
    GameObject *background = nullptr, *cardA = nullptr, *cardB = nullptr;
    WorldPointerInput* input = nullptr;
};

TEST_F(WorldPointerInputTest, APressGoesToTheTopmostColliderPastTriggers) {
    // This point is inside the light, CardA and the background at once. The light is passed over
    // as a trigger, and CardA shields the background.
    world.input().PointerDown(ScreenOf({-2.5f, 1}));
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down"}));
    EXPECT_EQ(input->pressedObject(), cardA);
    // Holding adds nothing.
    world.StepFrames(3);
    EXPECT_EQ(Presses(), (Strings{"CardA down"}));
    world.input().PointerUp();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up", "CardA click"}));
    EXPECT_EQ(input->pressedObject(), nullptr);

    journal.clear();
    // x 6 is past CardB's right edge at 3 but still on the background, which reaches to 8.
    Tap({6, -3});
    EXPECT_EQ(Presses(), (Strings{"Background down", "Background up", "Background click"}));
}

TEST_F(WorldPointerInputTest, APressAndReleaseInOneFrameStillClicks) {
    world.input().PointerDown(ScreenOf({2, 0}));
    world.input().PointerUp();
    // Down and up are both queued before this one step, so looking only at whether the pointer is
    // down during the frame would miss the whole press.
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardB down", "CardB up", "CardB click"}));
    world.StepFrames(2);
    EXPECT_EQ(Presses().size(), 3u);
}

TEST_F(WorldPointerInputTest, TheReleaseGoesToThePressedCardAndClicksOnlyOverIt) {
    world.input().PointerDown(ScreenOf({-2, 0}));
    world.Step();
    world.input().PointerMove(ScreenOf({2, 0}));
    world.Step();
    // The release is over CardB, yet the up goes to CardA, which took the press. CardB hears
    // nothing, since it never had a down.
    world.input().PointerUp();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up"}));

    // Wandering off and coming back still clicks.
    journal.clear();
    world.input().PointerDown(ScreenOf({-2, 0}));
    world.Step();
    // This strays about 923 pixels from the press point (864 across, 324 up). The click still
    // comes, because it depends on what lies under the release and not on the distance travelled.
    world.input().PointerMove(ScreenOf({6, 3}));
    world.Step();
    world.input().PointerMove(ScreenOf({-2.2f, 0.5f}));
    world.Step();
    world.input().PointerUp();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up", "CardA click"}));
}

TEST_F(WorldPointerInputTest, TheUiHookBlocksPressesThatStartOverIt) {
    bool overUi = true;
    std::vector<int> askedFor;
    WorldPointerInput::SetBlockPredicate([&](int pointerId) {
        askedFor.push_back(pointerId);
        return overUi;
    });
    Tap({-2, 0});
    EXPECT_TRUE(Presses().empty());
    // The tap lasted two frames but the predicate was asked once, for pointer 0: the question is
    // put at the press and not again at the release.
    EXPECT_EQ(askedFor, (std::vector<int>{0}));

    // A blocked press stays blocked to its release, even once the UI has gone.
    world.input().PointerDown(ScreenOf({-2, 0}));
    world.Step();
    overUi = false;
    world.input().PointerUp();
    world.Step();
    EXPECT_TRUE(Presses().empty());

    // A press that began on the picture finishes there, whatever opens meanwhile.
    world.input().PointerDown(ScreenOf({-2, 0}));
    world.Step();
    // Set between press and release: a predicate consulted again at the release would swallow the
    // up and the click here.
    overUi = true;
    world.input().PointerUp();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up", "CardA click"}));

    WorldPointerInput::SetBlockPredicate(nullptr);
    journal.clear();
    Tap({-2, 0});
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up", "CardA click"}));
}

TEST_F(WorldPointerInputTest, WhatLiesOnTopShieldsWhatLiesBelow) {
    // A disabled handler hears nothing, and its card still takes the press.
    cardA->GetComponent<Recorder>()->SetEnabled(false);
    Tap({-2, 0});
    EXPECT_TRUE(Presses().empty());

    // A disabled collider is not there: the press reaches the background.
    cardA->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Tap({-2, 0});
    EXPECT_EQ(Presses(), (Strings{"Background down", "Background up", "Background click"}));

    // Nor is one the query ignores (the background's camera bounds).
    journal.clear();
    background->GetComponent<BoxCollider2D>()->SetQueriesIgnore(true);
    // CardA's collider is still disabled from the step above, so with the background ignored too,
    // only the light's trigger is left at this point.
    Tap({-2, 0});
    EXPECT_TRUE(Presses().empty());
}

TEST_F(WorldPointerInputTest, OnlyWhatTheMainCameraShows) {
    // A layer the camera does not draw cannot be pressed through it.
    cardB->SetLayer(9);
    // The mask clears bit 9 alone, so the press falls through CardB to the background, whose layer
    // is still drawn.
    camera->SetCullingMask(~(1u << 9));
    Tap({2, 0});
    EXPECT_EQ(Presses(), (Strings{"Background down", "Background up", "Background click"}));

    // Outside the camera's viewport nothing is pressed.
    journal.clear();
    // The viewport now covers pixels 0 to 960 across, and the press at 1500 is to the right of it.
    // At full width that pixel would be world (5, 0), on the background.
    camera->SetRect({0, 0, 0.5f, 1});
    world.input().PointerDown({1500, 540});
    world.Step();
    world.input().PointerUp();
    world.Step();
    EXPECT_TRUE(Presses().empty());

    // Without a main camera nothing is pressed at all.
    camera->SetRect({0, 0, 1, 1});
    // The full viewport is restored first, so the lost tag alone accounts for the silence.
    camera->gameObject()->SetTag("Untagged");
    Tap({-2, 0});
    EXPECT_TRUE(Presses().empty());
}

TEST_F(WorldPointerInputTest, ASecondFingerMakesTheGestureNoClick) {
    world.input().QueueTouches({Touch{0, ScreenOf({-2, 0}), {}, TouchPhase::Began}});
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down"}));
    world.input().QueueTouches({Touch{0, ScreenOf({-2, 0}), {}, TouchPhase::Stationary},
                                Touch{1, ScreenOf({2, 0}), {}, TouchPhase::Began}});
    // The up comes in the frame where the second finger lands, while the first is still down.
    // CardB, under the second finger, gets no down of its own.
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up"}));
    world.input().QueueTouches({Touch{0, ScreenOf({-2, 0}), {}, TouchPhase::Ended},
                                Touch{1, ScreenOf({2, 0}), {}, TouchPhase::Ended}});
    world.Step();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up"}));
}

TEST_F(WorldPointerInputTest, APointerThatVanishesEndsThePressWithoutAClick) {
    world.input().QueueTouches({Touch{0, ScreenOf({-2, 0}), {}, TouchPhase::Began}});
    world.Step();
    // An empty list drops the finger without an Ended phase. The card still gets its up, so a
    // handler that began something on the down can finish it, but no click follows.
    world.input().QueueTouches({});
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up"}));
    EXPECT_FALSE(input->pressing());
    // The next press is a press of its own.
    Tap({2, 0});
    EXPECT_EQ(Presses(), (Strings{"CardA down", "CardA up", "CardB down", "CardB up", "CardB click"}));
}

// A card that hides itself when pressed, as a matched pair does.
class Vanishing : public Component, public WorldPointerHandler {
public:
    void OnWorldPointerDown(const WorldPointerEvent& event) override {
        pressedAt = event.worldPosition;
        // Hides the card from inside its own down report, so the up and the click that the release
        // would bring must not reach it.
        gameObject()->SetActive(false);
    }
    Vector2 pressedAt;
};

TEST_F(WorldPointerInputTest, APressedCardThatGoesAwayGetsNothingMore) {
    auto* vanishing = cardB->AddComponent<Vanishing>();
    Tap({2.5f, 1});
    // The point makes a round trip: world (2.5, 1) becomes pixel (1230, 648) and is turned back
    // into world units through the camera, hence the tolerance.
    EXPECT_NEAR(vanishing->pressedAt.x, 2.5f, 1e-3f);
    EXPECT_NEAR(vanishing->pressedAt.y, 1, 1e-3f);
    EXPECT_EQ(Presses(), (Strings{"CardB down"}));
    EXPECT_FALSE(cardB->activeSelf());

    journal.clear();
    world.input().PointerDown(ScreenOf({-2, 0}));
    world.Step();
    // The card is destroyed while it holds the press. From here on cardA points to a destroyed
    // object, so only the journal is checked.
    world.engine().DestroyImmediate(cardA);
    world.input().PointerUp();
    world.Step();
    EXPECT_EQ(Presses(), (Strings{"CardA down"}));
}

TEST_F(WorldPointerInputTest, EnsureMakesOnlyOne) {
    // The fixture has already called Ensure once, so this call must hand back that same component
    // and add no second one.
    EXPECT_EQ(&WorldPointerInput::Ensure(), input);
    EXPECT_EQ(world.engine().FindAll<WorldPointerInput>().size(), 1u);
}

}  // namespace

TEST_F(WorldPointerInputTest, EveryPressIsRecordedWithHowFarItStrayedAndWhenItEnded) {
    const double start = Time::time();
    // Over nothing pressable: recorded all the same.
    world.input().PointerDown({100, 100});
    world.Step();
    EXPECT_FALSE(input->primaryPress().ended);
    EXPECT_EQ(input->primaryPress().pressPosition, (Vector2{100, 100}));
    world.input().PointerMove({250, 100});
    world.Step();
    // Back to the press point: the record keeps the furthest it went.
    world.input().PointerMove({100, 100});
    world.Step();
    world.input().PointerUp();
    world.Step();
    const PressRecord& r = input->primaryPress();
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.gesture);
    // The pointer is released where it was pressed, so the distance at the end is 0; the 150 is
    // the peak, from x 100 to x 250.
    EXPECT_FLOAT_EQ(r.furthest, 150);
    EXPECT_GT(r.pressTime, start);
    // The down is read in the first step and the up in the fourth, which puts three frames between
    // them.
    EXPECT_NEAR(r.endTime - r.pressTime, 3 * TestWorld::kFrame, 1e-6);
    // Released, it stays as it was until the next press.
    world.StepFrames(5);
    EXPECT_TRUE(input->primaryPress().ended);
    EXPECT_FLOAT_EQ(input->primaryPress().furthest, 150);
    world.input().PointerDown({300, 300});
    world.Step();
    EXPECT_FALSE(input->primaryPress().ended);
    // A new press starts from a fresh record: the 150 of the last one must not carry over, or a
    // still press could read as a drag.
    EXPECT_FLOAT_EQ(input->primaryPress().furthest, 0);
}

TEST_F(WorldPointerInputTest, ASecondFingerMarksThePressAGesture) {
    world.input().QueueTouches({Touch{0, {500, 500}, {}, TouchPhase::Began}});
    world.Step();
    world.input().QueueTouches({Touch{0, {500, 500}, {}, TouchPhase::Stationary},
                                Touch{1, {800, 500}, {}, TouchPhase::Began}});
    world.Step();
    // The second finger lifts first and the first stays down for another frame. The gesture mark
    // must hold until the press ends, even with one finger left.
    world.input().QueueTouches({Touch{0, {500, 500}, {}, TouchPhase::Stationary},
                                Touch{1, {800, 500}, {}, TouchPhase::Ended}});
    world.Step();
    world.input().QueueTouches({Touch{0, {500, 500}, {}, TouchPhase::Ended}});
    world.Step();
    EXPECT_TRUE(input->primaryPress().ended);
    EXPECT_TRUE(input->primaryPress().gesture);
    // The first finger never moved, so distance alone would not rule out a tap here; the gesture
    // mark decides.
    EXPECT_EQ(TapRule({0.4f, 120, true}).Classify(input->primaryPress(), Time::time()), PressKind::Gesture);
}

TEST_F(WorldPointerInputTest, AFingerThatVanishesEndsItsRecordWhereItWasLast) {
    world.input().QueueTouches({Touch{0, {500, 500}, {}, TouchPhase::Began}});
    world.Step();
    world.input().QueueTouches({Touch{0, {540, 500}, {}, TouchPhase::Moved}});
    world.Step();
    // With no Ended touch there is no final position to read, so the record closes with what the
    // last frame gave: 540 - 500 = 40 pixels.
    world.input().QueueTouches({});
    world.Step();
    EXPECT_TRUE(input->primaryPress().ended);
    EXPECT_FLOAT_EQ(input->primaryPress().furthest, 40);
}
