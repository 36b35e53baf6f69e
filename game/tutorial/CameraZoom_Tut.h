#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/play/CameraZoom.h"

namespace game {

class CameraZoom;

// The camera control of the Classic tutorial, in place of the level's while a tutorial runs: it
// acts only while the tutorial's gate zoomAllowed is open, counts a spreading pinch at step 7, a
// closing one at step 11 (each only while its own gate is open) and a drag of the zoomed picture,
// and tells the tutorial, which moves on. It keeps the tutorial's camera flags. In the other
// modes with a camera the gate never opens and it does nothing.
class CameraZoom_Tut : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float minCameraSize = 2.5f;
    // A pinch counts from this change of the fingers' distance (pixels, previous minus now).
    static constexpr float kPinchThreshold = 0.15f;
    static constexpr float kFollowFromSize = 2.6f;

    // The widest view: the level control's, which the hand-over passes on.
    float maxCameraSize = 5;
    engine::Ref<engine::Camera> linkedCamera;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    bool isMidPointCalculated = false;
    engine::Vector2 midPoint;
    engine::Vector2 firstPressPos;
    engine::Vector2 secondPressPos;
    engine::Vector2 touchDeltaPosition;
    bool smoothEnd = false;
    bool smoothZoom = false;
    float deltaMagnitudeDiff = 0;
    float orthoZoomSpeed = 0.6f;
    int zoomMovementSpeed = 10;
    engine::Vector3 velocity;
    float totalTime = 0.5f;
    float elapsedTime = 0;

    void ZoomFunction();
    void MoveFunction();
    void StartZoomingIn(std::function<void()> callback = {});
    void StartZoomingOut(std::function<void()> callback = {});
    engine::Routine ZoomIn(std::function<void()> callback);
    engine::Routine ZoomOut(std::function<void()> callback);
    // Waits for the fingers to lift, then settles the flags. One at a time.
    engine::Routine Wait();
    bool releaseWatchPending() const { return !releaseWatch_.done(); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Zoom(float target, std::function<void()> callback);
    void SizeRule();
    void PictureRule();
    void BeginReleaseWatch();
    engine::Vector3 WorldPoint(engine::Vector2 screen) const;

    engine::Ref<CameraZoom> levelControl_;
    engine::RoutineHandle releaseWatch_;

public:
    // The names its routines are started by.
    static constexpr auto kWait = engine::Named("Wait", &CameraZoom_Tut::Wait);
    static constexpr auto kZoomIn = engine::Named("ZoomIn", &CameraZoom_Tut::ZoomIn);
    static constexpr auto kZoomOut = engine::Named("ZoomOut", &CameraZoom_Tut::ZoomOut);
};

}  // namespace game
