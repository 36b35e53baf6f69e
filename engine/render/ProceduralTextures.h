#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// Pictures the engine draws itself, made once and shared. All are white, shaped by alpha, so
// whoever draws them picks the colour.
class ProceduralTextures {
public:
    // A round dot fading to its rim: the default particle.
    static const std::shared_ptr<Texture>& SoftDot();
    // Opaque everywhere except a round hole touching the edges, with a soft rim: the middle of
    // the flashlight and of a round highlight hole.
    static const std::shared_ptr<Texture>& RoundHole();

    static constexpr int kHoleSize = 256;
    // Width of the hole's soft rim, as a fraction of its radius.
    static constexpr float kHoleSoftness = 0.12f;
};

}  // namespace engine
