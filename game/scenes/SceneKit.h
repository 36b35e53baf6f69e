#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"

namespace game {

// What every scene of the game starts with: a camera, a canvas on the 1920 x 1080 reference
// screen that keeps its height and grows wider on wide phones, and the event system.
class SceneKit {
public:
    static engine::Camera* MainCamera(engine::Scene& scene, engine::Color background);
    // A root canvas; `order` stacks canvases of one scene.
    static engine::Canvas* RootCanvas(engine::Scene& scene, std::string name, int order = 0);
    static void Events(engine::Scene& scene);
};

}  // namespace game
