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
    // Makes `object` draw and take taps as its own layer at `order` among the scene's canvases,
    // over whatever sorts lower (the map's cards sort their own canvases above the root canvas).
    static engine::Canvas* Layer(engine::GameObject* object, int order);
    static void Events(engine::Scene& scene);
};

}  // namespace game
