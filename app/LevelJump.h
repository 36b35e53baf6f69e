#pragma once

namespace engine {
class Engine;
}

namespace app {

// Leaves the first scene for a level of `mode` on location picture `location`, through the
// loading screen, as the map would launch it (first world, first level): a downloadable location
// is fetched into the cache first (or taken from it). A tool for looking at the modes; the game
// itself never calls it.
void JumpToLevel(engine::Engine& engine, int mode, int location);

}  // namespace app
