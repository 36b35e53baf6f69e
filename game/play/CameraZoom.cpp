/*
 * Turns finger movement into camera size and position, once a frame. Update runs the zoom step
 * before the pan step, so a pinch raises isZooming in time to block a pan in the same frame. Every
 * change of size or place is followed by KeepInsideLimits, which relies on the box that Start
 * sizes from the camera's opening view. Frames without a pinch start a release watch, and that
 * watch lowers the shared GameplayManager flags once no finger is left. The timed zoom-out is a
 * routine of its own and does not pass through Update.
 */
#include "game/play/CameraZoom.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/play/GameplayManager.h"
#include "game/play/PlayTaps.h"
#include "game/state/GlobalVariables.h"

namespace game {

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Below the lower limit wins over above the upper one, so a view wider than the limits sits
// against their lower edge rather than jumping between them.
float ClampInto(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float ScreenAspect() {
    const int h = engine::Screen::height();
    // The cast comes before the division because whole numbers would turn 1920 / 1080 into 1. A
    // height of zero gives a square view instead of a division by zero.
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
}

}  // namespace

const engine::ClassTable& CameraZoom::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine("ZoomOut", &CameraZoom::ZoomOut)
                                  .Coroutine(kWait);
    return table;
}

// Falls back to a lookup so that it also works before Start has linked the camera. The result can
// be null, so callers test it.
engine::Camera* CameraZoom::camera() const {
    if (linkedCamera) return linkedCamera.get();
    return GetComponent<engine::Camera>();
}

void CameraZoom::Start() {
    linkedCamera = GetComponent<engine::Camera>();
    engine::Engine& e = engine::Engine::Current();
    background = e.Find("SceneHolder/BackgroundHolder/BackgroundImage");
    if (background && linkedCamera) {
        boxCollider = background->GetComponent<engine::BoxCollider2D>();
        if (!boxCollider) boxCollider = background->AddComponent<engine::BoxCollider2D>();
        const float s = linkedCamera->orthographicSize();
        // Orthographic size is half the view's height, so the full height is twice that and the
        // width follows from the aspect: size 5 at aspect 1.5 gives a box of 15 by 10.
        boxCollider->SetSize({2 * s * ScreenAspect(), 2 * s});
        // The box only bounds the camera: a tap must never land on the background.
        boxCollider->SetQueriesIgnore(true);
    } else {
        engine::Log::Warning("Camera control without a level background: the view is not bounded");
    }
    e.input().SetMultiTouchEnabled(true);
    EnsureTapRoute();
    // A screen that reports no density counts as 72 dots per inch, about 28.3 per centimetre after
    // the division by 2.54.
    dpi = e.input().dpi() > 0 ? e.input().dpi() : defaultDPI;
    dpcm = dpi / dpcmFactor;
    isMidPointCalculated = false;
}

engine::Bounds CameraZoom::limits() const {
    if (boxCollider) return boxCollider->bounds();
    // Unbounded in practice: no background to keep the view on.
    return engine::Bounds{{0, 0, 0}, {1e6f, 1e6f, 0}};
}

void CameraZoom::KeepInsideLimits() {
    engine::Camera* c = camera();
    if (!c) return;
    const engine::Bounds b = limits();
    const float s = c->orthographicSize();
    // The position is the middle of the view, so its range is the box shrunk by half a view on
    // each side. With limits of -9 to 9 in x, size 3 and aspect 1.5, half the width is 4.5 and the
    // middle may go from -4.5 to 4.5.
    const float a = s * ScreenAspect();
    const Vector3 lo = b.min(), hi = b.max();
    Vector3 p = c->transform()->position();
    p.x = ClampInto(p.x, lo.x + a, hi.x - a);
    p.y = ClampInto(p.y, lo.y + s, hi.y - s);
    c->transform()->SetPosition(p);
}

Vector3 CameraZoom::WorldPoint(Vector2 screen) const {
    engine::Camera* c = camera();
    return c ? c->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

void CameraZoom::Update() {
    if (!GameplayManager::gameStarted) return;
    GameplayManager* play = GameplayManager::gameplayManager.get();
    const engine::Input& input = engine::Engine::Current().input();
    // A scene without a manager counts as not paused.
    if (!play || !play->gamePaused) {
        ZoomStep(input, play);
        MoveStep(input, play, GlobalVariables::state.selection.gameMode);
    }
    if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Ended) {
        wasSwipe = false;
        // The next pinch must take its own centre, not the one kept from this gesture.
        isMidPointCalculated = false;
    }
}

void CameraZoom::ApplySizeChange(float change) {
    engine::Camera* c = camera();
    if (!c) return;
    // Fingers closing in give a positive change and a larger size, which zooms out. A pinch 20
    // pixels narrower in a frame of 0.02 s adds 20 * 0.5 * 0.02 = 0.2.
    const float size = c->orthographicSize() + change * orthoZoomSpeed * engine::Time::deltaTime();
    c->SetOrthographicSize(ClampInto(size, minCameraSize, maxCameraSize));
}

void CameraZoom::ZoomStep(const engine::Input& input, GameplayManager* play) {
    engine::Camera* c = camera();
    if (!c) return;
    if (input.touchCount() == 2) {
        if (play) play->isZooming = true;
        const engine::Touch& a = input.GetTouch(0);
        const engine::Touch& b = input.GetTouch(1);
        // Taking each finger's last movement off its position gives where it was a frame ago, so
        // no earlier distance has to be stored.
        const float previous = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float current = Vector2::Distance(a.position, b.position);
        if (previous != current) {
            deltaMagnitudeDiff = previous - current;
            ApplySizeChange(deltaMagnitudeDiff);
        } else {
            // Fingers held still zoom no further; what momentum a lift could coast on bleeds
            // away while they rest.
            deltaMagnitudeDiff *= 0.9f;
        }
        if (c->orthographicSize() >= kFollowFromSize) {
            // The centre is turned into a world point once per pinch. The camera moves towards it,
            // so measuring it again each frame would shift the target along with the view.
            if (!isMidPointCalculated) {
                const Vector3 m = WorldPoint((a.position + b.position) * 0.5f);
                midPoint = {m.x, m.y};
                isMidPointCalculated = true;
            }
            const Vector3 here = c->transform()->position();
            const float dt = engine::Time::deltaTime();
            // The smoothing time is zoomMovementSpeed frames long, 0.2 s at 0.02 s a frame, so a
            // larger value follows more slowly. The camera keeps its own depth, and velocity
            // carries over from frame to frame.
            c->transform()->SetPosition(engine::math::SmoothDamp(here, {midPoint.x, midPoint.y, here.z}, velocity,
                                                                 dt * static_cast<float>(zoomMovementSpeed), dt));
        }
        KeepInsideLimits();
        if (a.phase == TouchPhase::Ended) smoothZoom = true;
        return;
    }
    if (smoothZoom) {
        // The coast shrinks by a tenth each frame: a last change of 20 pixels falls to 0.1 or less
        // after 51 frames.
        deltaMagnitudeDiff *= 0.9f;
        ApplySizeChange(deltaMagnitudeDiff);
        KeepInsideLimits();
        if (std::fabs(deltaMagnitudeDiff) <= kCoastEnd) smoothZoom = false;
    }
    // The watch also covers the finger left over from a pinch: isZooming stays up until that one
    // lifts too, so it cannot start a pan.
    BeginReleaseWatch();
}

void CameraZoom::MoveStep(const engine::Input& input, GameplayManager* play, int gameMode) {
    engine::Camera* c = camera();
    if (!c) return;
    const bool zooming = play && play->isZooming;
    const bool oneFinger = input.touchCount() == 1;
    const bool canMove = oneFinger && c->orthographicSize() < maxCameraSize && !zooming;
    // Null without touches. The branches below read it only when exactly one finger is down.
    const engine::Touch* finger = input.touchCount() > 0 ? &input.GetTouch(0) : nullptr;

    // Needs secondPressPos set beforehand. It only ever clears the tap flag, so a drag that
    // returns to its start does not become a tap again.
    auto measure = [&](Vector2 from) {
        swipeCm = Vector2::Distance(from, secondPressPos);
        if (kFindTap.IsDrag(swipeCm)) GameplayManager::isTap = false;
    };

    if (canMove && gameMode != GameplayManager::kNightMode) {
        if (finger->phase == TouchPhase::Began) {
            firstPressPos = finger->position;
            movingTouchStartPosition = {finger->position.x, finger->position.y, 0};
        }
        if (finger->phase == TouchPhase::Moved) {
            secondPressPos = finger->position;
            if (play) play->isMovingZoomedImage = true;
            // Both points are converted before the camera moves. Shifting the view by their
            // difference keeps the same spot of the picture under the finger, until the limits
            // stop it.
            const Vector3 from = WorldPoint(firstPressPos), to = WorldPoint(secondPressPos);
            touchDeltaPosition = {from.x - to.x, from.y - to.y};
            currentSwipe = secondPressPos - firstPressPos;
            c->transform()->Translate({touchDeltaPosition.x, touchDeltaPosition.y, 0});
            KeepInsideLimits();
            realPosition = c->transform()->position().xy();
            // Each step starts where the last one ended, while movingTouchStartPosition keeps the
            // press point. A finger going from x 100 to 160 and then 240 pans by 60 and 80 pixels,
            // yet its drag length reads 60 and then 140.
            firstPressPos = secondPressPos;
            measure(movingTouchStartPosition.xy());
        }
        if (finger->phase == TouchPhase::Ended) smoothEnd = true;
        return;
    }
    if (canMove) {  // Night Mode: the finger drags the light; the view moves from the edges.
        if (finger->phase == TouchPhase::Began) {
            firstPressPos = finger->position;
            movingTouchStartPosition = {finger->position.x, finger->position.y, 0};
        }
        // A resting finger counts too, so holding it near an edge keeps the view moving.
        if (finger->phase == TouchPhase::Moved || finger->phase == TouchPhase::Stationary) {
            secondPressPos = finger->position;
            const float w = static_cast<float>(engine::Screen::width());
            const float h = static_cast<float>(engine::Screen::height());
            const Vector2 p = secondPressPos;
            if (p.x < kEdgeBand || p.x > w - kEdgeBand || p.y < kEdgeBand || p.y > h - kEdgeBand) {
                if (play) play->isMovingZoomedImage = true;
                const Vector3 v = c->ScreenToViewportPoint({p.x, p.y, 0});
                // Viewport coordinates run from 0 to 1, so the push grows with the distance from
                // the middle: at the right edge it is 0.5 * 0.12 = 0.06 units a frame.
                c->transform()->Translate({(v.x - 0.5f) * kEdgePushStep, (v.y - 0.5f) * kEdgePushStep, 0});
                KeepInsideLimits();
                measure(movingTouchStartPosition.xy());
            }
        }
        if (finger->phase == TouchPhase::Ended) smoothEnd = true;
        return;
    }

    // Reached when the view is at its widest or a pinch has just been made: nothing pans, but a
    // long drag must still not pass for a tap.
    if (oneFinger) {
        if (finger->phase == TouchPhase::Began) {
            firstPressPos = finger->position;
            swipeCm = 0;
        }
        if (finger->phase == TouchPhase::Moved) {
            secondPressPos = finger->position;
            measure(firstPressPos);
        }
    }
    if (smoothEnd) {
        // Fades by a fifth each frame, so a step of 1 unit is down to the end threshold after 21
        // frames.
        touchDeltaPosition = touchDeltaPosition * 0.8f;
        const float k = engine::Time::deltaTime() * 1.5f;
        c->transform()->Translate({-touchDeltaPosition.x * k, -touchDeltaPosition.y * k, 0});
        KeepInsideLimits();
        if (touchDeltaPosition.Magnitude() <= kDriftEnd) smoothEnd = false;
    }
    BeginReleaseWatch();
}

void CameraZoom::BeginReleaseWatch() {
    // One watch settles the flags as well as any number would: never start a second.
    if (releaseWatchPending()) return;
    releaseWatch_ = StartCoroutine(kWait);
}

engine::Routine CameraZoom::Wait() {
    while (engine::Engine::Current().input().touchCount() > 0) co_await engine::NextFrame{};
    isMidPointCalculated = false;
    // Fetched after the wait because the manager may have gone while fingers were down.
    if (GameplayManager* play = GameplayManager::gameplayManager.get()) {
        play->isZooming = false;
        play->isMovingZoomedImage = false;
        engine::Camera* c = camera();
        // An exact comparison works here because ClampInto returns maxCameraSize itself at the
        // upper limit.
        play->isZoomedIn = c && c->orthographicSize() != maxCameraSize;
    }
}

void CameraZoom::StartZoomingOut(std::function<void()> callback) {
    StartCoroutine(ZoomOut(std::move(callback)));
}

// The callback is taken by value because the routine outlives the call that started it, and a
// reference could dangle.
engine::Routine CameraZoom::ZoomOut(std::function<void()> callback) {
    // Several zoom-outs at once share the elapsed time: the first to see it run out calls back
    // and starts the count anew for the others.
    while (true) {
        co_await engine::NextFrame{};
        // A tiny tolerance, so that whole frames summing to the duration end it on time.
        if (elapsedTime >= totalTime - 1e-4f) break;
        elapsedTime += engine::Time::deltaTime();
        engine::Camera* c = camera();
        if (c && c->orthographicSize() < maxCameraSize) {
            const float t = elapsedTime >= totalTime - 1e-4f ? 1.0f : elapsedTime / totalTime;
            // Each step starts from the current size, not the first one, so it runs ahead of a
            // straight line. From 2.5 to 5.1 with frames of 0.1 s, the sizes are 3.02, then 3.852;
            // the last step has t = 1 and lands on the widest view.
            c->SetOrthographicSize(engine::math::Lerp(c->orthographicSize(), maxCameraSize, t));
            KeepInsideLimits();
        }
        if (elapsedTime >= totalTime - 1e-4f) break;
    }
    // Reset before the callback, so that a zoom-out started from it counts from zero.
    elapsedTime = 0;
    if (callback) callback();
}

}  // namespace game
