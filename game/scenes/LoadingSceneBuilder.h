#pragma once

#include "engine/core/Scene.h"

namespace game {

// The scene "LoadingScene": the closed curtain with the mode's crest, a tip above and the bar
// below, and its LoadingScene driver.
class LoadingSceneBuilder {
public:
    static constexpr const char* kName = "LoadingScene";
    static void Build(engine::Scene& scene);
};

}  // namespace game
