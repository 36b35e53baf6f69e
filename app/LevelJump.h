#pragma once

namespace engine {
class Engine;
}

namespace app {

// Leaves the first scene for a level of `mode` on the built-in or cached location picture
// `location`, through the loading screen, as the map would launch it (first world, first level).
// A tool for looking at the modes; the game itself never calls it.
void JumpToLevel(engine::Engine& engine, int mode, int location);

}  // namespace app
