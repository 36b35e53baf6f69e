/*
 * Checks how a ScrollRect moves its content by running a simulated world frame by frame and
 * comparing the content's anchored position with values worked out by hand. Each test makes a
 * TestWorld and a ScrollScene, calls BuildScroll to fill them, then acts through a velocity, a set
 * position or pointer input. Pointer input is given before a step and its effect is checked after
 * it. The fling numbers rest on exponential decay: speed after t seconds is v * rate^t, so the
 * whole coast is v / ln(1 / rate). The settling and pull tables build a fresh world for each case,
 * so no motion carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace ui_tests;
using testing_support::TestWorld;
using Events = std::vector<std::string>;

namespace {

// A scroll view of 1000 x 800 canvas units at (460, 140) on a 1920 x 1080 canvas, its content a
// list hung from the view's upper-left corner: anchored position (0, 0) shows the list's top,
// and a 3000-unit list scrolls down to y = 2200 at most.
struct ScrollScene {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;  // a button in the list's first row
    // Two writers share this list: the button's listener adds "click" and the PressRecorder adds
    // "kind:Item". Both hold its address, so the ScrollScene must stay in place while the world
    // runs.
    Events events;
    float scale = 1;         // canvas units to screen pixels
    float y() const { return content->anchoredPosition().y; }
    // A point on the view in screen pixels, from the view's lower-left corner in canvas units.
    Vector2 OnView(float x, float yUp) const { return Vector2{460 + x, 140 + yUp} * scale; }
};

constexpr float kBottom = 2200;  // the largest y that keeps the view filled

// The scale comes from the width alone, so it fits the canvas only for 16:9 sizes such as 1280 x
// 720, which gives 2/3.
void BuildScroll(TestWorld& w, ScrollScene& s, Vector2 contentSize = {1000, 3000}, int width = 1920, int height = 1080) {
    w.input().SetScreen(width, height);
    s.scale = width / 1920.0f;
    w.Build([&](Scene& scene) {
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(scene, "Canvas");
        GameObject* view = AddElement(canvas, "Scroll", {460, 140, 1000, 800});
        s.scroll = view->AddComponent<ScrollRect>();
        GameObject* content = view->CreateChild<RectTransform>("Content");
        s.content = Rt(content);
        // With anchors and pivot both at the upper-left corner, y = 0 lines the two top edges up
        // and a growing y lifts the content, which brings lower rows into view.
        s.content->SetAnchors({0, 1}, {0, 1});
        s.content->SetPivot({0, 1});
        s.content->SetSizeDelta(contentSize);
        s.content->SetAnchoredPosition({0, 0});
        s.scroll->SetContent(s.content);
        GameObject* item = AddElement(content, "Item", {0, 0, 400, 100});
        // Only the anchors change here; the pivot stays at the lower-left corner that AddElement
        // set. The -150 below is therefore the button's lower edge, and its height of 100 puts the
        // upper edge at -50.
        Rt(item)->SetAnchors({0, 1}, {0, 1});
        Rt(item)->SetAnchoredPosition({50, -150});  // 50..450 across, 50..150 below the list's top
        s.item = item->AddComponent<Button>();
        s.item->onClick().AddListener([&s] { s.events.push_back("click"); });
        item->AddComponent<PressRecorder>()->log = &s.events;
    });
    w.Step();
}

// Keeps x as it is, so a vertical placement does not disturb the other axis.
void SetY(ScrollScene& s, float y) { s.content->SetAnchoredPosition({s.content->anchoredPosition().x, y}); }

TEST(ScrollRectTest, AFlingDeceleratesAndStops) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    s.scroll->SetVelocity({0, 1000});
    float lastY = s.y(), lastSpeed = 1000;
    int frames = 0;
    // The cap of 600 frames, ten seconds, turns a fling that fails to stop into a failed check
    // instead of an endless loop.
    while (s.scroll->velocity().y != 0 && frames < 600) {
        w.Step();
        ++frames;
        EXPECT_GT(s.y(), lastY);
        EXPECT_LT(s.scroll->velocity().y, lastSpeed);
        lastY = s.y();
        lastSpeed = s.scroll->velocity().y;
    }
    // 0.135 per second: a coast of 1000 / ln(1 / 0.135) = 499.4 units, in about 3.5 seconds.
    EXPECT_NEAR(s.y(), 499.4f, 0.6f);
    // The expected time is when 1000 * 0.135^t has fallen to 1 unit per second: 6.908 / 2.002 =
    // 3.45 s, about 207 frames. Stopping there leaves some 0.5 units of the ideal coast unrun,
    // which the 0.6 tolerance above allows for.
    EXPECT_NEAR(frames / 60.0f, std::log(1000.0f) / std::log(1 / 0.135f), 0.05f);
    w.StepFrames(30);
    EXPECT_EQ(s.y(), lastY);
}

// One start state and the place where it must come to rest. The rate is the share of speed left
// after one second, dt is the frame length in seconds, and a tolerance of 0 demands the exact
// position.
struct SettleCase {
    const char* what;
    ScrollRect::MovementType movement;
    bool inertia;
    float rate;
    float startY, velocityY;
    double dt;
    float rest, tolerance;
};

using M = ScrollRect::MovementType;

const SettleCase kSettling[] = {
    {"coast at 60 fps", M::Elastic, true, 0.135f, 0, 1000, 1 / 60.0, 499.4f, 0.6f},
    {"the same coast at 30 fps", M::Elastic, true, 0.135f, 0, 1000, 1 / 30.0, 499.4f, 0.6f},
    {"the same coast at 20 fps", M::Elastic, true, 0.135f, 0, 1000, 1 / 20.0, 499.4f, 0.6f},
    {"coast upwards", M::Elastic, true, 0.135f, 1000, -1000, 1 / 60.0, 500.6f, 0.6f},
    {"a slower deceleration coasts further", M::Elastic, true, 0.5f, 0, 1000, 1 / 60.0, 1442.7f, 1.5f},
    {"past the bottom: springs back", M::Elastic, true, 0.135f, 1500, 3000, 1 / 60.0, kBottom, 0.01f},
    {"past the top: springs back", M::Elastic, true, 0.135f, 500, -3000, 1 / 60.0, 0, 0.01f},
    {"clamped at the bottom", M::Clamped, true, 0.135f, 1500, 3000, 1 / 60.0, kBottom, 0},
    {"unrestricted goes on", M::Unrestricted, true, 0.135f, 1500, 3000, 1 / 60.0, 2998.1f, 1.6f},
    {"no inertia: stays", M::Elastic, false, 0.135f, 700, 1000, 1 / 60.0, 700, 0},
    {"left below the bottom", M::Elastic, true, 0.135f, 2500, 0, 1 / 60.0, kBottom, 0.01f},
    {"left above the top", M::Elastic, true, 0.135f, -300, 0, 1 / 60.0, 0, 0.01f},
    {"at rest inside", M::Elastic, true, 0.135f, 1234, 0, 1 / 60.0, 1234, 0},
};

TEST(ScrollRectTest, SettlingPositions) {
    for (const SettleCase& c : kSettling) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        ScrollScene s;
        BuildScroll(w, s);
        s.scroll->SetMovementType(c.movement);
        s.scroll->SetInertia(c.inertia);
        s.scroll->SetDecelerationRate(c.rate);
        SetY(s, c.startY);
        s.scroll->SetVelocity({0, c.velocityY});
        float highest = s.y();
        // Twelve simulated seconds, about 720 steps at 60 fps or 240 at 20 fps. The slowest case,
        // rate 0.5, needs almost ten of them to fall from 1000 to 1 unit per second.
        for (int i = 0; i < static_cast<int>(12 / c.dt); ++i) {
            w.Step(c.dt);
            highest = std::max(highest, s.y());
        }
        EXPECT_NEAR(s.y(), c.rest, c.tolerance);
        EXPECT_EQ(s.scroll->velocity().y, 0);
        // An elastic list may pass the bottom on its way to rest, so the peak is checked only for
        // clamped movement, where even a single frame beyond the limit is an error.
        if (c.movement == M::Clamped) {
            EXPECT_LE(highest, kBottom);
        }
    }
}

TEST(ScrollRectTest, PastTheBoundsItReturnsElasticallyWithoutOvershoot) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    SetY(s, kBottom + 300);
    float last = s.y();
    for (int i = 0; i < 30; ++i) {
        w.Step();
        // Strictly falling yet not below the limit, frame after frame: the first check rules out a
        // stall, the second an overshoot.
        EXPECT_LT(s.y(), last);
        EXPECT_GE(s.y(), kBottom);
        last = s.y();
    }
    // Critically damped over 0.1 s: within a unit after half a second.
    EXPECT_NEAR(s.y(), kBottom, 1);
    w.StepFrames(60);
    EXPECT_NEAR(s.y(), kBottom, 0.01f);
}

TEST(ScrollRectTest, VelocitySetToZeroStopsIt) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    s.scroll->SetVelocity({0, 2000});
    w.StepFrames(10);
    const float y = s.y();
    // Ten frames at 2000 units per second cover about 283 units with the decay, so the list was
    // clearly under way before it is stopped.
    EXPECT_GT(y, 200);
    s.scroll->SetVelocity({0, 0});
    w.StepFrames(60);
    EXPECT_EQ(s.y(), y);
}

TEST(ScrollRectTest, AnAxisSwitchedOffNeverMoves) {
    TestWorld w;
    ScrollScene s;
    // Content 3000 wide in a view of 1000 leaves 2000 units of sideways travel, so x stays at 0
    // because the axis is off and not for want of room.
    BuildScroll(w, s, {3000, 3000});
    s.scroll->SetHorizontal(false);
    s.scroll->SetVelocity({-1000, 1000});
    w.StepFrames(120);
    EXPECT_EQ(s.content->anchoredPosition().x, 0);
    EXPECT_GT(s.y(), 400);
    EXPECT_EQ(s.scroll->velocity().x, 0);
}

TEST(ScrollRectTest, TheDragFollowsThePointerThroughTheCanvasScale) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s, {1000, 3000}, 1280, 720);  // canvas scale 2/3
    // At x = 700 the press lands right of the button, which spans 50 to 450, so only the scroll
    // view is involved.
    const Vector2 start = s.OnView(700, 400);
    w.input().PointerDown(start);
    w.Step();
    w.input().PointerMove(start + Vector2{0, 20});  // past the threshold: the drag begins here
    w.Step();
    EXPECT_TRUE(s.scroll->isDragging());
    // Measured after the drag has begun, so the checks below do not depend on what the threshold
    // move itself did.
    const float begun = s.y();
    for (int i = 1; i <= 10; ++i) {
        w.input().PointerMove(start + Vector2{0, 20 + 10.0f * i});
        w.Step();
        // One canvas unit is 2/3 of a pixel here, so 10 pixels are 15 units, and the tenth move
        // ends 150 units from the start.
        EXPECT_NEAR(s.y() - begun, 10.0f * i * 1.5f, 1e-3f);
    }
    // Sideways, where the content is no wider than the view, it follows with resistance: the
    // pointer's 45 units become (1 - 1 / (45 * 0.55 / 1000 + 1)) * 1000.
    w.input().PointerMove(start + Vector2{-30, 120});
    // The pointer's height equals that of the last move, so this step changes x only.
    w.Step();
    EXPECT_NEAR(s.content->anchoredPosition().x, -24.152f, 1e-3f);
}

TEST(ScrollRectTest, AReleaseKeepsTheDragVelocityAndCoasts) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    const Vector2 start = s.OnView(700, 100);
    w.input().PointerDown(start);
    w.Step();
    // 10 px a frame at 60 fps: 600 units per second at scale 1.
    for (int i = 1; i <= 40; ++i) {
        w.input().PointerMove(start + Vector2{0, 10.0f * i});
        w.Step();
    }
    w.input().PointerUp();
    w.Step();
    EXPECT_FALSE(s.scroll->isDragging());
    // The release frame already coasted once.
    const float speed = s.scroll->velocity().y;
    // One frame of decay takes 600 down to about 580 units per second.
    EXPECT_NEAR(speed, 600 * std::pow(0.135f, 1 / 60.0f), 1);
    const float released = s.y();
    w.StepSeconds(6);
    // From 580 the list still coasts 580 / 2.002, about 290 units. It was dragged some 400 before
    // that, so the end at 2200 is far off and no spring distorts the result.
    EXPECT_NEAR(s.y() - released, speed / std::log(1 / 0.135f), 1);
    EXPECT_EQ(s.scroll->velocity().y, 0);
}

TEST(ScrollRectTest, AFingerHeldStillBeforeItLiftsGivesNoFling) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    const Vector2 start = s.OnView(700, 100);
    w.input().PointerDown(start);
    w.Step();
    for (int i = 1; i <= 20; ++i) {
        w.input().PointerMove(start + Vector2{0, 15.0f * i});
        w.Step();
    }
    w.StepFrames(8);  // a little more than a tenth of a second
    w.input().PointerUp();
    w.Step();
    const float released = s.y();
    // Exactly zero, not merely small: any speed left from the earlier 15 pixels a frame would move
    // the list in the frames that follow.
    EXPECT_EQ(s.scroll->velocity().y, 0);
    w.StepFrames(30);
    EXPECT_EQ(s.y(), released);
}

TEST(ScrollRectTest, AFingerOnACoastingListStopsIt) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    s.scroll->SetVelocity({0, 2000});
    w.StepFrames(5);
    w.input().PointerDown(s.OnView(700, 400));
    w.Step();
    const float held = s.y();
    // The press alone ends the coast; no move or release is needed.
    EXPECT_EQ(s.scroll->velocity().y, 0);
    w.StepFrames(20);
    w.input().PointerUp();
    w.StepFrames(20);
    // Neither the 20 held frames nor the release may bring the old speed back.
    EXPECT_EQ(s.y(), held);
}

struct PullCase {
    const char* what;
    M movement;
    float pull;     // screen pixels the pointer moves down from the top position
    float shown;    // content y while held
};

// For 400 px: 400 * 0.55 / 800 = 0.275, and (1 - 1 / 1.275) * 800 = 172.549. For 2000 px the
// result is 463.158, as the curve flattens towards the view's height. The sign is negative because
// the content hangs below its top position.
const PullCase kPulls[] = {
    // (1 - 1 / (|d| * 0.55 / view + 1)) * view with a view 800 units tall.
    {"elastic, 400 px", M::Elastic, 400, -172.549f},
    {"elastic, 2000 px: never a whole view", M::Elastic, 2000, -463.158f},
    {"clamped", M::Clamped, 400, 0},
    {"unrestricted", M::Unrestricted, 400, -400},
};

TEST(ScrollRectTest, PulledPastTheBoundsItResistsAndComesBack) {
    for (const PullCase& c : kPulls) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        ScrollScene s;
        BuildScroll(w, s);
        s.scroll->SetMovementType(c.movement);
        const Vector2 start = s.OnView(700, 700);
        w.input().PointerDown(start);
        w.Step();
        // These first 20 pixels start the drag, and the content's offset counts from here. The
        // next move adds them again so that exactly c.pull remains.
        w.input().PointerMove(start - Vector2{0, 20});
        w.Step();
        w.input().PointerMove(start - Vector2{0, 20 + c.pull});
        // Holding for several frames shows that the spring does not pull while the finger is down,
        // and lets the drag speed die so that the unrestricted case stays put after release.
        w.StepFrames(10);  // held still
        EXPECT_NEAR(s.y(), c.shown, 1e-3f);
        w.input().PointerUp();
        w.StepSeconds(2);
        EXPECT_NEAR(s.y(), c.movement == M::Unrestricted ? c.shown : 0, 0.01f);
    }
}

TEST(ScrollRectTest, AButtonInTheListClicksOnATapAndLetsGoWhenTheListIsDragged) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    const Vector2 onItem = s.OnView(200, 700);
    Tap(w, onItem);
    // A tap reaches both listeners on the object, the button's "click" coming before the
    // recorder's "click:Item".
    EXPECT_EQ(s.events, (Events{"down:Item", "up:Item", "click", "click:Item"}));

    s.events.clear();
    w.input().PointerDown(onItem);
    w.Step();
    EXPECT_TRUE(s.item->isPressed());
    w.input().PointerMove(onItem + Vector2{0, 50});
    w.Step();
    // The drag took the press over: the button let go at once and shows no press.
    EXPECT_EQ(s.events, (Events{"down:Item", "up:Item"}));
    EXPECT_FALSE(s.item->isPressed());
    EXPECT_TRUE(s.scroll->isDragging());
    // Back on the button before the release: even a pointer lifted right over it must not click
    // once a drag has begun.
    w.input().PointerMove(onItem);
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(s.events, (Events{"down:Item", "up:Item"}));
}

TEST(ScrollRectTest, ContentOutsideTheViewIsNotHit) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    const EventSystem* es = EventSystem::current();
    // Scrolled so the button sits just above the view's top edge.
    SetY(s, 200);
    w.Step();
    const Vector2 overItem = s.OnView(200, 800 + 100);
    // At y = 200 the button covers 850 to 950 above the view's lower edge, beyond its top at 800.
    // The graphic itself reports a hit at 900, so the event system's miss below comes from the
    // view's bounds and not from a badly chosen point.
    EXPECT_TRUE(s.item->GetComponent<Graphic>()->Raycast(overItem));
    EXPECT_FALSE(es->Raycast(overItem));
    Tap(w, overItem);
    EXPECT_TRUE(s.events.empty());
    // Inside the view it is hit.
    SetY(s, 0);
    w.Step();
    EXPECT_EQ(es->Raycast(s.OnView(200, 700)).object, s.item->gameObject());
}

TEST(ScrollRectTest, NormalizedPositions) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s, {4000, 3000});
    // Content of 4000 x 3000 gives x a range of 0 to -3000 and y one of 0 to 2200, with normalized
    // y running from 1 at the top to 0. So (-750, 1650) becomes 750 / 3000 = 0.25 and 1 - 1650 /
    // 2200 = 0.25.
    const struct {
        Vector2 anchored, normalized;
    } cases[] = {
        {{0, 0}, {0, 1}},         // left edge and top shown
        {{-3000, kBottom}, {1, 0}},
        {{-1500, 1100}, {0.5f, 0.5f}},
        {{-750, 1650}, {0.25f, 0.25f}},
        {{300, -220}, {-0.1f, 1.1f}},  // past the edges
    };
    for (const auto& c : cases) {
        s.content->SetAnchoredPosition(c.anchored);
        ExpectNear(s.scroll->normalizedPosition(), c.normalized, 1e-4f);
        // An unrelated position in between, so the setter has to move both axes to pass.
        s.content->SetAnchoredPosition({123, 456});
        s.scroll->SetNormalizedPosition(c.normalized);
        ExpectNear(s.content->anchoredPosition(), c.anchored, 1e-2f);
    }
    s.scroll->SetVelocity({100, 100});
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    // Placing the list along an axis also ends its motion there; otherwise the next frame would
    // carry it off the position just set.
    EXPECT_EQ(s.scroll->velocity().y, 0);
}

TEST(ScrollRectTest, AShortListRestsWhereItsPivotPutsIt) {
    TestWorld w;
    ScrollScene s;
    // 500 units in a view of 800 leave nothing to scroll. The list returns to y = 0, its top on
    // the view's top, and not to the view's lower edge.
    BuildScroll(w, s, {1000, 500});
    SetY(s, 150);
    w.StepSeconds(2);
    EXPECT_NEAR(s.y(), 0, 0.01f);
}

TEST(ScrollRectTest, AViewportResizedByCodeMovesTheBounds) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    SetY(s, kBottom);
    w.StepFrames(10);
    EXPECT_EQ(s.y(), kBottom);
    // Taller by 200 units (downwards, the top edge stays): the list's end now shows too early.
    auto* view = static_cast<RectTransform*>(s.scroll->transform());
    view->SetSizeDelta({1000, 1000});
    // The view's pivot is its lower-left corner, so growing it alone would raise the top. Moving
    // it down from 140 to -60 keeps the top at 940, and the limit becomes 3000 - 1000 = 2000.
    view->SetAnchoredPosition({460, -60});
    w.StepSeconds(2);
    EXPECT_NEAR(s.y(), 2000, 0.01f);
}

TEST(ScrollRectTest, ItScrollsWhileTheGameClockIsFrozenAndReportsItsMoves) {
    TestWorld w;
    ScrollScene s;
    BuildScroll(w, s);
    std::vector<Vector2> reported;
    s.scroll->onValueChanged().AddListener([&](Vector2 p) { reported.push_back(p); });
    // With game time standing still, any movement below must come from unscaled time.
    Time::SetTimeScale(0);
    s.scroll->SetVelocity({0, 1000});
    w.StepFrames(3);
    EXPECT_GT(s.y(), 40);
    // One report for each frame that moved. It is an ASSERT because back() on an empty vector is
    // undefined.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported.back().y, 1 - s.y() / kBottom, 1e-4f);
    w.StepSeconds(6);
    const size_t count = reported.size();
    w.StepFrames(10);
    EXPECT_EQ(reported.size(), count);  // at rest: no more reports
}

}  // namespace
