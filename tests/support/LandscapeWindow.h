#pragma once

// A window narrower than 4:3 shows the game between bars. The window's mouse, as SDL hands its
// events to the input backend (presses in window pixels from the top left, to reach the game the
// way a player's click does), and what a drawn picture shows in the bars and in the game's area.
#include <SDL.h>

#include <cstdint>

#include "engine/core/Input.h"
#include "platform/sdl/video/SdlInput.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// The left button going down or up at a window pixel; `which` tells a mouse from a touch-made one.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The window pixel under a point of the engine's screen (from the bottom left of the game's area).
inline SDL_Point WindowPixelOf(const engine::SdlInput& input, engine::Vector2 at) {
    const SDL_Rect& a = input.area();
    return {a.x + static_cast<int>(at.x), a.y + a.h - static_cast<int>(at.y)};
}

// A click at a window pixel: pressed for a frame, released, and the frame after the release.
inline void ClickWindow(engine::SdlInput& input, TestWorld& world, SDL_Point pixel) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, pixel.x, pixel.y));
    world.Step();
    world.Step();
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, pixel.x, pixel.y));
    world.Step();
    world.Step();
}

// What a picture of the whole output shows outside and inside the game's area.
struct BarsAndArea {
    int64_t barPixelsNotBlack = 0;  // nor opaque
    int64_t barPixels = 0;
    double areaLitShare = 0;  // of the area's pixels, those not black
};

inline BarsAndArea LookAtBars(const engine::SdlRenderer::Pixels& p, const SDL_Rect& area) {
    BarsAndArea out;
    int64_t lit = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const engine::Color32 c = p.At(x, y);
            const bool black = c.r < 8 && c.g < 8 && c.b < 8;
            const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            if (inside) {
                lit += !black;
            } else {
                // Filled, not merely never drawn: a fresh picture is see-through black.
                ++out.barPixels;
                out.barPixelsNotBlack += !black || c.a != 255;
            }
        }
    out.areaLitShare = area.w > 0 && area.h > 0 ? static_cast<double>(lit) / (static_cast<double>(area.w) * area.h) : 0;
    return out;
}

}  // namespace testing_support
