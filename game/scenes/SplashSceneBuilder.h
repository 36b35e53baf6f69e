#pragma once

#include "engine/core/Scene.h"

namespace game {

// The first scene (build index 0), loaded once: the persistent services in their start-up order
// (the blackboard with the tips, the reminders and the mode icons; the language; the sound; the
// ad bridge; the loading cover) and the splash screen with its bar at "Loading/Loading".
class SplashSceneBuilder {
public:
    static constexpr const char* kName = "Splash";
    static void Build(engine::Scene& scene);
};

}  // namespace game
