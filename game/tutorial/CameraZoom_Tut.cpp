/*
 * Drives the camera during the tutorial from pinches and drags, and moves the tutorial on when a
 * gesture counts. Update runs the pinch part and then the drag part while zoomAllowed is open; a
 * gesture that counts closes that gate, and after a pinch a timed routine finishes the zoom and
 * then calls NextStep. The static flags in TutorialManager are raised during a gesture and cleared
 * by Wait once no finger is down.
 */
#include "game/tutorial/CameraZoom_Tut.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using T = TutorialManager;

const engine::Input& In() { return engine::Engine::Current().input(); }

}  // namespace

const engine::ClassTable& CameraZoom_Tut::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kZoomIn)
                                  .Coroutine(kZoomOut)
                                  .Coroutine(kWait);
    return table;
}

void CameraZoom_Tut::Start() {
    levelControl_ = GetComponent<CameraZoom>();
    // The level control sits on the same object, where the hand-over adds this component, and its
    // bounds replace those set here.
    if (levelControl_) boxCollider = levelControl_->boxCollider;
    if (!boxCollider) engine::Log::Warning("Tutorial camera without the picture's bounds: the view is not bounded");
    linkedCamera = GetComponent<engine::Camera>();
    engine::Engine::Current().input().SetMultiTouchEnabled(true);
    isMidPointCalculated = false;
}

// std::clamp needs its bounds in order, so maxCameraSize must not fall below minCameraSize.
void CameraZoom_Tut::SizeRule() {
    if (linkedCamera)
        linkedCamera->SetOrthographicSize(std::clamp(linkedCamera->orthographicSize(), minCameraSize, maxCameraSize));
}

// The hand-over disables the level control, but this direct call still uses its rule. Without a
// level control the view is not limited.
void CameraZoom_Tut::PictureRule() {
    // The view stays inside the picture by the level control's own rule, on the same camera.
    if (levelControl_) levelControl_->KeepInsideLimits();
}

Vector3 CameraZoom_Tut::WorldPoint(Vector2 screen) const {
    return linkedCamera ? linkedCamera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

void CameraZoom_Tut::Update() {
    // ZoomFunction and MoveFunction use linkedCamera without a test of their own and rely on this
    // one.
    if (!T::zoomAllowed || !linkedCamera) return;
    ZoomFunction();
    MoveFunction();
    const engine::Input& input = In();
    if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Ended) isMidPointCalculated = false;
}

// A spreading pinch gives a negative difference and shrinks the view: fingers going from 100 to
// 110 pixels apart give -10, which at a frame time of 0.02 changes the size by -10 * 0.6 * 0.02 =
// -0.12.
void CameraZoom_Tut::ZoomFunction() {
    const engine::Input& input = In();
    TutorialManager* tutorial = T::Instance();
    const bool applies = input.touchCount() == 2 && tutorial && tutorial->canInteract &&
                         (tutorial->currentStep == 7 || tutorial->currentStep == 11);
    const float dt = engine::Time::deltaTime();
    if (!applies) {
        if (smoothZoom) {
            // The last difference loses a tenth each frame, so a value of 1 falls under 0.1 and
            // ends the fade after 22 frames.
            deltaMagnitudeDiff = engine::math::Lerp(deltaMagnitudeDiff, 0.0f, 0.1f);
            linkedCamera->SetOrthographicSize(linkedCamera->orthographicSize() + deltaMagnitudeDiff * orthoZoomSpeed * dt);
            SizeRule();
            PictureRule();
            if (deltaMagnitudeDiff >= -0.1f && deltaMagnitudeDiff <= 0.1f) smoothZoom = false;
        }
        BeginReleaseWatch();
        return;
    }
    // This stays set until all fingers are up, so a finger left down after a pinch does not start
    // a drag.
    T::isZooming = true;
    const engine::Touch& a = input.GetTouch(0);
    const engine::Touch& b = input.GetTouch(1);
    // Taking each finger's movement off its position gives the distance of the frame before.
    const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vector2::Distance(a.position, b.position);
    const bool moved = before != now;
    if (moved) deltaMagnitudeDiff = before - now;
    engine::Ref<TutorialManager> self(tutorial);
    // The callback runs only when the zoom routine ends, so it tests whether the tutorial still
    // exists by then.
    auto next = [self] {
        if (self) self->NextStep();
    };
    if (deltaMagnitudeDiff <= -kPinchThreshold && T::canZoomIn) {
        // Closing zoomAllowed stops Update from the next frame on, which leaves the camera to the
        // routine; closing canZoomIn makes the pinch count once.
        T::zoomAllowed = false;
        T::canZoomIn = false;
        StartZoomingIn(next);
    } else if (deltaMagnitudeDiff >= kPinchThreshold && T::canZoomOut) {
        T::zoomAllowed = false;
        T::canZoomOut = false;
        StartZoomingOut(next);
    }
    // Fingers resting still zoom no further.
    if (moved) linkedCamera->SetOrthographicSize(linkedCamera->orthographicSize() + deltaMagnitudeDiff * orthoZoomSpeed * dt);
    SizeRule();
    if (linkedCamera->orthographicSize() >= kFollowFromSize) {
        // The point to follow is taken once per gesture. Taken anew each frame, it would shift
        // with the camera that is moving towards it.
        if (!isMidPointCalculated) {
            isMidPointCalculated = true;
            const Vector3 m = WorldPoint((a.position + b.position) * 0.5f);
            midPoint = {m.x, m.y};
        }
        const Vector3 here = linkedCamera->transform()->position();
        linkedCamera->transform()->SetPosition(engine::math::SmoothDamp(
            here, {midPoint.x, midPoint.y, -10}, velocity, dt * static_cast<float>(zoomMovementSpeed), dt));
    }
    PictureRule();
    if (a.phase == TouchPhase::Ended) smoothZoom = true;
}

void CameraZoom_Tut::MoveFunction() {
    const engine::Input& input = In();
    TutorialManager* tutorial = T::Instance();
    // At the widest size there is no drag.
    const bool applies = input.touchCount() == 1 && tutorial && tutorial->canInteract &&
                         linkedCamera->orthographicSize() < maxCameraSize && !T::isZooming;
    if (!applies) {
        if (smoothEnd) {
            touchDeltaPosition = engine::math::Lerp(touchDeltaPosition, Vector2{}, 0.2f);
            const float k = engine::Time::deltaTime() * 1.5f;
            linkedCamera->transform()->Translate({-touchDeltaPosition.x * k, -touchDeltaPosition.y * k, 0});
            PictureRule();
            if (touchDeltaPosition.Magnitude() <= 0.01f) smoothEnd = false;
        }
        BeginReleaseWatch();
        return;
    }
    const engine::Touch& finger = input.GetTouch(0);
    if (finger.phase == TouchPhase::Began) firstPressPos = finger.position;
    if (finger.phase == TouchPhase::Moved) {
        secondPressPos = finger.position;
        T::isMovingZoomedImage = true;
        const Vector3 from = WorldPoint(firstPressPos), to = WorldPoint(secondPressPos);
        // Old point minus new point moves the camera against the finger, so the picture follows
        // it: a finger going from world x 1.0 to 1.2 moves the camera by -0.2.
        touchDeltaPosition = {from.x - to.x, from.y - to.y};
        linkedCamera->transform()->Translate({touchDeltaPosition.x, touchDeltaPosition.y, 0});
        PictureRule();
        // The next step is measured from here, or the whole way since the press would be added
        // again each frame.
        firstPressPos = secondPressPos;
    }
    // A tap without movement does not count as the drag the tutorial waits for.
    if (finger.phase == TouchPhase::Ended && T::isMovingZoomedImage) {
        T::zoomAllowed = false;
        tutorial->NextStep();
        smoothEnd = true;
    }
}

// Each part calls this on frames that are not its own, so a pinch is watched from MoveFunction and
// a drag from ZoomFunction. The watch is then already running when the gate closes and Update
// stops.
void CameraZoom_Tut::BeginReleaseWatch() {
    // One watch settles the flags as well as any number would.
    if (releaseWatchPending()) return;
    releaseWatch_ = StartCoroutine(kWait);
}

engine::Routine CameraZoom_Tut::Wait() {
    while (In().touchCount() > 0) co_await engine::NextFrame{};
    isMidPointCalculated = false;
    T::isZooming = false;
    T::isMovingZoomedImage = false;
    T::isZoomedIn = linkedCamera && linkedCamera->orthographicSize() != maxCameraSize;
}

void CameraZoom_Tut::StartZoomingIn(std::function<void()> callback) { StartCoroutine(ZoomIn(std::move(callback))); }
void CameraZoom_Tut::StartZoomingOut(std::function<void()> callback) { StartCoroutine(ZoomOut(std::move(callback))); }

engine::Routine CameraZoom_Tut::ZoomIn(std::function<void()> callback) { return Zoom(minCameraSize, std::move(callback)); }
engine::Routine CameraZoom_Tut::ZoomOut(std::function<void()> callback) { return Zoom(maxCameraSize, std::move(callback)); }

// The share of the remaining way grows with elapsedTime. From 5 to 2.5 with frames of 0.1, the
// first step covers 0.2 of 2.5 and gives 4.5, the second 0.4 of 2 and gives 3.7. The callback
// waits for the full time even if the size gets there early or there is no camera.
engine::Routine CameraZoom_Tut::Zoom(float target, std::function<void()> callback) {
    while (elapsedTime < totalTime) {
        // A frame that takes no time still moves the zoom on, so that it always ends.
        const float dt = engine::Time::deltaTime();
        elapsedTime += dt > 0 ? dt : 1.0f / 60.0f;
        if (linkedCamera) {
            const float size = linkedCamera->orthographicSize();
            const bool toGo = target < size ? size > target : size < target;
            if (toGo) {
                linkedCamera->SetOrthographicSize(engine::math::Lerp(size, target, elapsedTime / totalTime));
                PictureRule();
            }
        }
        co_await engine::NextFrame{};
    }
    // Both directions share this clock, and the next zoom has to start from 0.
    elapsedTime = 0;
    if (callback) callback();
}

}  // namespace game
