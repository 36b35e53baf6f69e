#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {

class LevelControler;

// The level scene's camera control, Night Mode light and Time attack clock, as the level scene
// builder puts them in: the builder calls these while it makes the scene, before the play
// controller (which keeps or removes them by mode at its set-up).
class PlayCameraParts {
public:
    // The lit circle's radius in world units, and how dark the rest of the picture is: dark
    // enough that the outlines of the busy pictures do not show outside the light.
    static constexpr float kLightRadius = 1.45f;
    static constexpr float kDarkness = 0.985f;
    // The light's trigger box, as a share of the circle's diameter: objects whose tap box reaches
    // into the circle's inner square-and-a-bit count as lit, not those merely near its corners.
    static constexpr float kTriggerShare = 0.8f;

    // The pinch, pan and zoom-out on the main camera; its widest view is the camera's size.
    static void AddCameraControl(engine::Camera& mainCamera);
    // "FlashLightHolder" with its light "FlashLight": the dark picture's lit circle, its trigger
    // box and its controller, its shades sized for the main camera's widest view. Returns the
    // holder, for GameplayManager::flashLightHolder.
    static engine::GameObject* BuildFlashLight(engine::Scene& scene, const engine::Camera& mainCamera);
    // The Timer on the play screen's "TimeAttackTimer" (with its time bar), in the registry.
    static void AddClock(engine::GameObject* canvas, LevelControler& registry);
};

}  // namespace game
