#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine {

// Where the game's picture goes on an output of the given pixels. The game is landscape only (a
// phone holds it there): an output narrower than 4:3 shows it in the largest centred 4:3 area,
// with bars above and below; at 4:3 and wider the picture takes the whole output.
inline SDL_Rect LandscapeArea(int width, int height) {
    if (width <= 0 || height <= 0 || int64_t{width} * 3 >= int64_t{height} * 4) return {0, 0, width, height};
    const int h = std::max(1, static_cast<int>(int64_t{width} * 3 / 4));
    return {0, (height - h) / 2, width, h};
}

}  // namespace engine
