#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "game/play/PlayTaps.h"

namespace game {

class GameplayManager;

// The level camera's pinch zoom, one-finger pan and timed zoom-out. The view never leaves the
// rectangle the camera showed when the scene started (a box on the background keeps it). The
// rest of the play learns what the fingers do through the camera flags of GameplayManager
// (isZooming, isMovingZoomedImage, isZoomedIn) and the tap flag, which a drag of more than
// 120 pixels clears. In Night Mode one finger drags the flashlight, so the camera moves only
// when that finger rests near a screen edge.
//
// Acts only while the play has started and is not paused; a zoom-out already under way runs on
// whatever the play does.
class CameraZoom : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float minCameraSize = 2.5f;
    // Below this size the camera no longer follows the pinch centre.
    static constexpr float kFollowFromSize = 2.6f;
    static constexpr float minSwipeLength = kFindTap.maxPixels;
    // Night Mode: a finger this close to an edge pushes the view by this much a frame.
    static constexpr float kEdgeBand = 40;
    static constexpr float kEdgePushStep = 0.12f;
    // A coast or a drift ends once its step is this small.
    static constexpr float kCoastEnd = 0.1f;
    static constexpr float kDriftEnd = 0.01f;
    static constexpr float defaultDPI = 72, dpcmFactor = 2.54f;

    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::Camera> linkedCamera;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    // The widest view; the scene gives it the camera's starting size.
    float maxCameraSize = 5.1f;
    bool isMidPointCalculated = false;
    engine::Vector2 midPoint;
    float dpi = 0, dpcm = 0;
    // Length in pixels of the current one-finger drag from its press point.
    float swipeCm = 0;
    engine::Vector2 firstPressPos, secondPressPos;
    engine::Vector2 currentSwipe;
    bool wasSwipe = false;
    float totalTime = 0.5f;
    float elapsedTime = 0;
    int zoomMovementSpeed = 10;
    // The last pan step of the camera in world units; decays after the finger lifts.
    engine::Vector2 touchDeltaPosition;
    bool smoothEnd = false;
    engine::Vector2 realPosition;
    // Size change per pixel of pinch change per second.
    float orthoZoomSpeed = 0.5f;
    engine::Vector3 velocity;
    bool smoothZoom = false;
    // The last change of the distance between the two fingers (previous minus current), pixels.
    float deltaMagnitudeDiff = 0;
    engine::Vector3 movingTouchStartPosition;

    // Back to the widest view over totalTime, then the callback (none is fine). Returns at once.
    void StartZoomingOut(std::function<void()> callback = {});
    engine::Routine ZoomOut(std::function<void()> callback);
    // Waits for every finger to lift, then settles the camera flags.
    engine::Routine Wait();

    // The rectangle the view stays inside (the background box's world bounds).
    engine::Bounds limits() const;
    void KeepInsideLimits();
    // Whether a release watch is waiting for the fingers to lift.
    bool releaseWatchPending() const { return !releaseWatch_.done(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ZoomStep(const engine::Input& input, GameplayManager* play);
    void MoveStep(const engine::Input& input, GameplayManager* play, int gameMode);
    void ApplySizeChange(float change);
    void BeginReleaseWatch();
    engine::Vector3 WorldPoint(engine::Vector2 screen) const;
    engine::Camera* camera() const;

    engine::RoutineHandle releaseWatch_;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kWait = engine::Named("Wait", &CameraZoom::Wait);
};

}  // namespace game
