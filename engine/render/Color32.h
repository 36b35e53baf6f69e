#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A pixel as stored: 8 bits per channel, straight (not premultiplied) alpha.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;

    static Color32 From(Color c) {
        auto to8 = [](float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace engine
