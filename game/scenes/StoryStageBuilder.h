#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {

class StoryManager;

// The story's stage in the level scene: the three places where figures stand (on a canvas that
// travels with the main camera, so the camera's moves pan the picture behind them), the speech
// bubbles, thought clouds and narrator box over everything, the answer panels beside each side,
// the camera's story moves and the story's two sounds.
class StoryStageBuilder {
public:
    // `storyPanel` is the story canvas's first child; the player goes on its canvas object.
    static StoryManager* Build(engine::Scene& scene, engine::GameObject* storyPanel, engine::Camera& mainCamera);

    // Where the places stand, in reference-screen units from the screen's bottom centre, and
    // the stage units a figure's picture is drawn at.
    static constexpr float kSideX = 600, kMiddleY = 620, kFigureScale = 75;
};

}  // namespace game
