// The level camera's pinch, pan, edge push and zoom-out, on touch tables played frame by frame on
// the simulated clock in the real level scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/play/ObjectProperties.h"
#include "tests/game/play/LevelCameraFixture.h"

using engine::TouchPhase;
using engine::Vector2;
using game::CameraZoom;
using game::GameplayManager;
using namespace play_tests;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Size change of one frame for a pinch whose finger distance grows by `pixels`.
float SizeStep(float pixels) { return -pixels * 0.5f * kDt; }

enum class Lift { None, Both, FirstFinger, SecondFinger };

// Two fingers about `centre`, `distances[0]` apart when they touch, then one frame per further
// distance, then `still` frames without moving, then the lift.
std::vector<TouchFrame> Pinch(Vector2 centre, const std::vector<float>& distances, Lift lift, int still = 0) {
    std::vector<TouchFrame> frames;
    auto pair = [&](float d, float previous, TouchPhase a, TouchPhase b) {
        const float m = (d - previous) / 2;
        return TouchFrame{Finger(0, {centre.x - d / 2, centre.y}, a, {-m, 0}),
                          Finger(1, {centre.x + d / 2, centre.y}, b, {m, 0})};
    };
    frames.push_back(pair(distances[0], distances[0], TouchPhase::Began, TouchPhase::Began));
    for (size_t i = 1; i < distances.size(); ++i)
        frames.push_back(pair(distances[i], distances[i - 1], TouchPhase::Moved, TouchPhase::Moved));
    const float last = distances.back();
    for (int i = 0; i < still; ++i) frames.push_back(pair(last, last, TouchPhase::Stationary, TouchPhase::Stationary));
    switch (lift) {
        case Lift::None: break;
        case Lift::Both: frames.push_back(pair(last, last, TouchPhase::Ended, TouchPhase::Ended)); break;
        case Lift::FirstFinger:
            frames.push_back(pair(last, last, TouchPhase::Ended, TouchPhase::Stationary));
            frames.push_back({Finger(0, {centre.x + last / 2, centre.y}, TouchPhase::Ended)});
            break;
        case Lift::SecondFinger:
            frames.push_back(pair(last, last, TouchPhase::Stationary, TouchPhase::Ended));
            frames.push_back({Finger(0, {centre.x - last / 2, centre.y}, TouchPhase::Ended)});
            break;
    }
    return frames;
}

// One finger pressed at `from`, then moved by `step` a frame, `steps` times, then lifted.
std::vector<TouchFrame> Drag(Vector2 from, Vector2 step, int steps, bool lift = true) {
    std::vector<TouchFrame> frames{{Finger(0, from, TouchPhase::Began)}};
    Vector2 at = from;
    for (int i = 0; i < steps; ++i) {
        at += step;
        frames.push_back({Finger(0, at, TouchPhase::Moved, step)});
    }
    if (lift) frames.push_back({Finger(0, at, TouchPhase::Ended)});
    return frames;
}

std::vector<float> Spread(float from, float step, int frames) {
    std::vector<float> d{from};
    for (int i = 0; i < frames; ++i) d.push_back(d.back() + step);
    return d;
}

class CameraZoomTest : public LevelCameraFixture {
protected:
    // The picture's centre on a 1920 x 1080 screen.
    static constexpr Vector2 kCentre{960, 540};

    void Zoomed(float size) {
        camera->SetOrthographicSize(size);
        camera->transform()->SetPosition({0, 0, -10});
    }
};

struct PinchCase {
    const char* name;
    float startSize;
    std::vector<float> distances;
    Lift lift;
    int still;
    float expected;     // size once everything has settled
    float tolerance;
};

TEST_F(CameraZoomTest, PinchesChangeTheSizeByTheChangeOfDistanceWithinItsLimits) {
    const PinchCase cases[] = {
        // Apart: in by 0.2 a frame for 24 pixels a frame.
        {"spread", 5.4f, Spread(200, 24, 3), Lift::SecondFinger, 0, 5.4f + 3 * SizeStep(24), 1e-4f},
        // Held still afterwards: an unchanged distance zooms no further, however long.
        {"spread then held still", 5.4f, Spread(200, 24, 3), Lift::SecondFinger, 120, 5.4f + 3 * SizeStep(24), 1e-4f},
        // Together from the widest view: it stays the widest.
        {"close at the widest", 5.4f, Spread(600, -40, 5), Lift::Both, 0, 5.4f, 0},
        // Far apart: never below 2.5.
        {"spread past the smallest", 3.0f, Spread(200, 80, 10), Lift::SecondFinger, 0, 2.5f, 0},
        // Together from zoomed in: never above the widest.
        {"close past the widest", 3.0f, Spread(1000, -80, 10), Lift::SecondFinger, 0, 5.4f, 0},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlay(0);
        Zoomed(c.startSize);
        Play(Pinch(kCentre, c.distances, c.lift, c.still));
        Idle(40);
        EXPECT_NEAR(Size(), c.expected, c.tolerance);
        EXPECT_GE(Size(), CameraZoom::minCameraSize);
        EXPECT_LE(Size(), zoom->maxCameraSize);
    }
}

TEST_F(CameraZoomTest, LiftingTheFirstFingerOfAFastPinchCoastsAndTheSecondDoesNot) {
    StartPlay(0);
    const auto spread = Spread(200, 24, 3);
    Play(Pinch(kCentre, spread, Lift::None));
    const float atLift = Size();
    // Second finger first: the zoom stops where it is.
    Play(Pinch(kCentre, {spread.back()}, Lift::SecondFinger));
    Idle(60);
    EXPECT_FLOAT_EQ(Size(), atLift);
    EXPECT_FALSE(zoom->smoothZoom);

    // First finger first: the last change goes on, shrinking by 0.9 a frame until it is within 0.1.
    StartPlay(0);
    Play(Pinch(kCentre, spread, Lift::None));
    std::vector<TouchFrame> lift = Pinch(kCentre, {spread.back()}, Lift::FirstFinger);
    lift.erase(lift.begin());  // the fingers are down already
    Play({lift[0]});
    EXPECT_TRUE(zoom->smoothZoom);
    // The lift frame itself keeps the distance (no change, the momentum bleeds once); then the
    // coast applies each shrunk change, the last one within 0.1 included.
    float coast = 0;
    float d = -24 * 0.9f;
    do {
        d *= 0.9f;
        coast += d * 0.5f * kDt;
    } while (std::fabs(d) > 0.1f);
    Play({lift[1]});
    Idle(80);
    EXPECT_FALSE(zoom->smoothZoom);
    EXPECT_LT(Size(), atLift - 0.5f);
    EXPECT_NEAR(Size(), atLift + coast, 1e-3f);
}

TEST_F(CameraZoomTest, ThreeFingersNeitherZoomNorPan) {
    StartPlay(0);
    Zoomed(3);
    std::vector<TouchFrame> frames{{Finger(0, {800, 500}, TouchPhase::Began), Finger(1, {1000, 500}, TouchPhase::Began),
                                    Finger(2, {900, 700}, TouchPhase::Began)}};
    for (int i = 1; i <= 10; ++i)
        frames.push_back({Finger(0, {800.0f - 20 * i, 500}, TouchPhase::Moved, {-20, 0}),
                          Finger(1, {1000.0f + 20 * i, 500}, TouchPhase::Moved, {20, 0}),
                          Finger(2, {900, 700.0f + 10 * i}, TouchPhase::Moved, {0, 10})});
    Play(frames);
    EXPECT_FLOAT_EQ(Size(), 3);
    EXPECT_EQ(CameraAt(), (engine::Vector3{0, 0, -10}));
}

TEST_F(CameraZoomTest, APinchFollowsItsCentreOnlyFromSize2Point6) {
    // Up and right of the middle: the camera heads there (as far as the limits let it).
    StartPlay(0);
    Zoomed(3);
    Play(Pinch({1460, 740}, Spread(200, 6, 20), Lift::SecondFinger));
    EXPECT_GT(CameraAt().x, 0.5f);
    EXPECT_GT(CameraAt().y, 0.3f);
    EXPECT_EQ(CameraAt().z, -10);

    // Already below 2.6: the size changes but the camera stays.
    StartPlay(0);
    Zoomed(2.59f);
    Play(Pinch({1460, 740}, Spread(200, 6, 10), Lift::SecondFinger));
    EXPECT_LT(Size(), 2.59f);
    EXPECT_EQ(CameraAt(), (engine::Vector3{0, 0, -10}));
}

TEST_F(CameraZoomTest, APanMovesThePictureWithTheFingerAndStopsAtThePicturesEdge) {
    StartPlay(0);
    Zoomed(2.7f);
    const engine::Vector3 under = camera->ScreenToWorldPoint({900, 500, 0});
    // Left by 20 pixels a frame: the world point under the finger stays under it.
    auto frames = Drag({900, 500}, {-20, 0}, 8, false);
    for (size_t i = 0; i < frames.size(); ++i) {
        Play({frames[i]});
        const Vector2 at = frames[i][0].position;
        const engine::Vector3 now = camera->ScreenToWorldPoint({at.x, at.y, 0});
        EXPECT_NEAR(now.x, under.x, 1e-4f) << i;
        EXPECT_NEAR(now.y, under.y, 1e-4f) << i;
    }
    EXPECT_TRUE(play->isMovingZoomedImage);
    // A long drag ends against the limits: the view never shows beyond the picture.
    Play(Drag({1800, 1000}, {-60, -40}, 30));
    const engine::Bounds limits = zoom->limits();
    const float a = Size() * 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(CameraAt().x, limits.max().x - a);
    EXPECT_FLOAT_EQ(CameraAt().y, limits.max().y - Size());
    EXPECT_FLOAT_EQ(limits.max().x, 9.6f);  // the view the scene started with
    EXPECT_FLOAT_EQ(limits.max().y, 5.4f);
}

TEST_F(CameraZoomTest, AfterAPanTheCameraDriftsALittleAgainstTheLastStep) {
    StartPlay(0);
    Zoomed(2.7f);
    Play(Drag({900, 500}, {-20, 0}, 4, false));
    const float atLift = CameraAt().x;
    // The last step moved the camera by 20 pixels' worth, 0.1 units.
    EXPECT_NEAR(zoom->touchDeltaPosition.x, 0.1f, 1e-4f);
    Play({{Finger(0, {820, 500}, TouchPhase::Ended)}});
    EXPECT_TRUE(zoom->smoothEnd);
    float drift = 0;
    int frames = 0;
    for (float d = 0.1f * 0.8f; ; d *= 0.8f) {
        drift += d * kDt * 1.5f;
        ++frames;
        if (d <= 0.01f) break;
    }
    Idle(frames + 5);
    EXPECT_FALSE(zoom->smoothEnd);
    EXPECT_NEAR(CameraAt().x, atLift - drift, 1e-4f);
    EXPECT_NEAR(CameraAt().y, 0, 1e-5f);
}

struct TapCase {
    const char* name;
    float size;
    int mode;
    float dragPixels;
    bool stillATap;
};

TEST_F(CameraZoomTest, ADragPast120PixelsIsNoTap) {
    const TapCase cases[] = {
        {"widest, 119", 5.4f, 0, 119, true},
        {"widest, 121", 5.4f, 0, 121, false},
        {"zoomed, 119", 3.0f, 0, 119, true},
        {"zoomed, 121", 3.0f, 0, 121, false},
        {"night mode widest, 121", 5.4f, 5, 121, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlay(c.mode);
        Zoomed(c.size);
        Play({{Finger(0, {600, 500}, TouchPhase::Began)}});
        GameplayManager::isTap = true;
        const engine::Vector3 before = CameraAt();
        const float step = c.dragPixels / 4;
        Play(Drag({600, 500}, {step, 0}, 4, false));
        EXPECT_EQ(GameplayManager::isTap, c.stillATap);
        // At the widest the drag only measures.
        if (c.size == 5.4f) {
            EXPECT_EQ(CameraAt(), before);
        }
    }
}

TEST_F(CameraZoomTest, NightModePushesTheViewFromAFingerNearAnEdge) {
    StartPlay(game::GameplayManager::kNightMode);
    Zoomed(3);
    // Resting 30 pixels from the left edge, halfway up: left by (30/1920 - 0.5) * 0.12 a frame.
    const float step = (30.0f / 1920.0f - 0.5f) * 0.12f;
    std::vector<TouchFrame> rest{{Finger(0, {30, 540}, TouchPhase::Began)}};
    for (int i = 0; i < 5; ++i) rest.push_back({Finger(0, {30, 540}, TouchPhase::Stationary)});
    Play(rest);
    EXPECT_NEAR(CameraAt().x, 5 * step, 1e-4f);
    EXPECT_NEAR(CameraAt().y, 0, 1e-5f);
    EXPECT_TRUE(play->isMovingZoomedImage);
    // Held on, it stops at the picture's edge.
    for (int i = 0; i < 200; ++i) Play({{Finger(0, {30, 540}, TouchPhase::Stationary)}});
    EXPECT_FLOAT_EQ(CameraAt().x, zoom->limits().min().x + 3 * 1920.0f / 1080.0f);
    Play({{Finger(0, {30, 540}, TouchPhase::Ended)}});
    Idle(20);

    // 50 pixels from every edge: nothing moves. Nor does a drag in the middle: it is the light's.
    Zoomed(3);
    std::vector<TouchFrame> away{{Finger(0, {50, 540}, TouchPhase::Began)}};
    for (int i = 0; i < 10; ++i) away.push_back({Finger(0, {50, 540}, TouchPhase::Stationary)});
    Play(away);
    Play(Drag({50, 540}, {30, 10}, 10));
    EXPECT_EQ(CameraAt(), (engine::Vector3{0, 0, -10}));
}

TEST_F(CameraZoomTest, FlagsFollowTheFingersAndSettleInTheFirstFrameWithoutThem) {
    StartPlay(0);
    auto frames = Pinch(kCentre, Spread(200, 24, 3), Lift::Both);
    Play({frames.begin(), frames.end() - 1});
    EXPECT_TRUE(play->isZooming);
    EXPECT_FALSE(play->isZoomedIn);  // as of the last moment without fingers
    Play({frames.back()});
    // The release frame still counts as zooming, so it is no tap.
    EXPECT_TRUE(play->isZooming);
    Idle();
    EXPECT_FALSE(play->isZooming);
    EXPECT_TRUE(play->isZoomedIn);

    // Lifting one finger of a pinch does not start a pan with the other.
    Idle(60);  // the coast of the pinch before
    const float size = Size();
    const engine::Vector3 at = CameraAt();
    auto pinch = Pinch(kCentre, {200, 200}, Lift::None);
    pinch.push_back({Finger(0, {860, 540}, TouchPhase::Stationary), Finger(1, {1060, 540}, TouchPhase::Ended)});
    Play(pinch);
    auto drag = Drag({860, 540}, {-30, 0}, 6, false);
    drag.erase(drag.begin());  // the finger is down already
    Play(drag);
    EXPECT_EQ(CameraAt(), at);
    EXPECT_FLOAT_EQ(Size(), size);
    EXPECT_TRUE(play->isZooming);
    Play({{Finger(0, {680, 540}, TouchPhase::Ended)}});
    Idle();
    EXPECT_FALSE(play->isZooming);
    EXPECT_FALSE(play->isMovingZoomedImage);
}

TEST_F(CameraZoomTest, OneReleaseWatchAtATimeHoweverLongTheFingerStays) {
    StartPlay(0);
    std::vector<TouchFrame> hold{{Finger(0, {700, 400}, TouchPhase::Began)}};
    for (int i = 0; i < 120; ++i) hold.push_back({Finger(0, {700, 400}, TouchPhase::Stationary)});
    for (const TouchFrame& f : hold) {
        Play({f});
        ASSERT_EQ(zoom->runningRoutineCount(), 1);
        ASSERT_TRUE(zoom->releaseWatchPending());
    }
    Play({{Finger(0, {700, 400}, TouchPhase::Ended)}});
    Idle();
    EXPECT_FALSE(zoom->releaseWatchPending());
}

TEST_F(CameraZoomTest, NothingMovesBeforeThePlayStartsOrWhileItIsPaused) {
    BuildLevel(0);
    Play(Pinch(kCentre, Spread(200, 24, 5), Lift::SecondFinger));
    EXPECT_FLOAT_EQ(Size(), 5.4f);
    while (!GameplayManager::gameStarted) world->Step();
    play->gamePaused = true;
    Zoomed(3);
    Play(Pinch(kCentre, Spread(200, 24, 5), Lift::SecondFinger));
    Play(Drag({900, 500}, {-20, 0}, 6));
    EXPECT_FLOAT_EQ(Size(), 3);
    EXPECT_EQ(CameraAt(), (engine::Vector3{0, 0, -10}));
}

TEST_F(CameraZoomTest, TheZoomOutTakesHalfASecondAndCallsBack) {
    StartPlay(0);
    // From the widest view: it only waits, then calls back.
    int calls = 0;
    const double from = world->engine().time().time;
    double calledAt = 0;
    zoom->StartZoomingOut([&] {
        ++calls;
        calledAt = world->engine().time().time;
    });
    Idle(29);
    EXPECT_EQ(calls, 0);
    Idle();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt - from, 0.5, 1e-6);
    EXPECT_EQ(zoom->elapsedTime, 0);

    // From zoomed in: the size grows every frame and reaches the widest exactly with the call.
    Zoomed(3);
    camera->transform()->SetPosition({3, 1.5f, -10});
    calls = 0;
    zoom->StartZoomingOut([&] { ++calls; });
    float last = Size();
    for (int i = 0; i < 29; ++i) {
        Idle();
        EXPECT_GE(Size(), last);
        last = Size();
        if (i < 10) {
            EXPECT_LT(Size(), 5.3f);
        }
    }
    EXPECT_EQ(calls, 0);
    Idle();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Size(), 5.4f);
    // The widest view shows the whole picture: the camera is back in the middle.
    EXPECT_NEAR(CameraAt().x, 0, 1e-5f);
    EXPECT_NEAR(CameraAt().y, 0, 1e-5f);
    // And the flag follows in the next frame without fingers.
    EXPECT_FALSE(play->isZoomedIn);
}

TEST_F(CameraZoomTest, TheZoomOutRunsOnWhileThePlayIsPausedAndWithNoCallback) {
    StartPlay(0);
    Zoomed(3);
    play->gamePaused = true;
    zoom->StartZoomingOut();
    Idle(30);
    EXPECT_FLOAT_EQ(Size(), 5.4f);
}

TEST_F(CameraZoomTest, TwoZoomOutsShareTheElapsedTime) {
    StartPlay(0);
    std::vector<double> calls;
    const double from = world->engine().time().time;
    zoom->StartZoomingOut([&] { calls.push_back(world->engine().time().time - from); });
    zoom->StartZoomingOut([&] { calls.push_back(world->engine().time().time - from); });
    Idle(60);
    ASSERT_EQ(calls.size(), 2u);
    // Both count the same time: the first sees half a second after a quarter of one, then the
    // other counts anew from nothing.
    EXPECT_NEAR(calls[0], 0.25, kDt);
    EXPECT_NEAR(calls[1], 0.75, 2 * kDt);
}

TEST_F(CameraZoomTest, TheCameraControlStaysInModes0To5AndWideScreensZoomOutLess) {
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        BuildLevel(mode);
        world->Step();
        EXPECT_EQ(camera->gameObject()->GetComponent<CameraZoom>() != nullptr, mode <= 5);
    }
    // 2.1 times as wide as high.
    StartPlay(0, 2268, 1080);
    EXPECT_FLOAT_EQ(zoom->maxCameraSize, 4.98f);
    EXPECT_FLOAT_EQ(Size(), 4.98f);
    Zoomed(3);
    Play(Pinch({1134, 540}, Spread(1000, -80, 10), Lift::SecondFinger));
    EXPECT_FLOAT_EQ(Size(), 4.98f);
    // Exactly 2:1 keeps the scene's sizes.
    StartPlay(0, 2160, 1080);
    EXPECT_FLOAT_EQ(zoom->maxCameraSize, 5.4f);
}

// The marker lies on the screen's canvas and its object in the picture: it goes along as the
// player zooms in and pans, so it never ends up over something else.
TEST_F(CameraZoomTest, TheHintMarkerStaysOnItsObjectWhileThePlayerZoomsAndPans) {
    StartPlay(0);
    game::GlobalVariables::state.progress.coins = 100;
    game::GlobalVariables::state.configuration.hintCost = 10;
    game::LevelControler* r = game::LevelControler::Instance();
    const Vector2 hintAt = r->hintButton->transform()->position().xy();
    world->input().PointerDown(hintAt);
    world->StepFrames(3);
    world->input().PointerUp();
    world->Step();
    ASSERT_EQ(game::GlobalVariables::state.progress.coins, 90);
    game::ObjectProperties* hinted = play->hintedGameObject.get();
    ASSERT_NE(hinted, nullptr);
    engine::GameObject* pivot = hinted->gameObject()->Find(game::ObjectProperties::kPivotPath);
    ASSERT_NE(pivot, nullptr);
    auto onScreen = [&] { return camera->WorldToScreenPoint(pivot->transform()->position()).xy(); };
    auto marker = [&] { return r->hintHolder->transform()->position().xy(); };
    auto expectOnObject = [&](const char* when) {
        EXPECT_NEAR(marker().x, onScreen().x, 2) << when;
        EXPECT_NEAR(marker().y, onScreen().y, 2) << when;
    };
    expectOnObject("at the hint");
    const Vector2 before = onScreen();

    const float size = Size();
    Play(Pinch(kCentre, Spread(300, 20, 30), Lift::Both));
    Idle(2);
    ASSERT_LT(Size(), size - 0.5f);
    expectOnObject("zoomed in");
    const Vector2 zoomedIn = onScreen();
    EXPECT_GT(std::fabs(zoomedIn.x - before.x) + std::fabs(zoomedIn.y - before.y), 20) << "the object moved on screen";

    const engine::Vector3 at = CameraAt();
    Play(Drag(kCentre, {-12, 8}, 20));
    Idle(2);
    ASSERT_GT(std::fabs(CameraAt().x - at.x) + std::fabs(CameraAt().y - at.y), 0.1f);
    expectOnObject("panned");
}

}  // namespace
