#include "app/LevelJump.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GlobalVariables.h"

namespace app {

void JumpToLevel(engine::Engine& engine, int mode, int location) {
    using GV = game::GlobalVariables;
    GV::selectedWorld = 0;
    GV::selectedLevel = 0;
    GV::gameMode = mode;
    GV::locationIndex = location;
    GV::sceneToLoad = "Level";
    engine::Log::Info("Going straight into a level of mode " + std::to_string(mode) + " on location " +
                      std::to_string(location));
    std::string error;
    if (!engine.LoadScene("LoadingScene", &error)) engine::Log::Error("The loading scene cannot be loaded: " + error);
}

}  // namespace app
