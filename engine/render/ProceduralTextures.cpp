/*
 * Computes square white textures whose alpha depends only on the distance from the centre, so a
 * shape is just a function of one number. Each is made on the first call and held in a static, so
 * later calls return the same texture.
 */
#include "engine/render/ProceduralTextures.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Gives 0 up to e0, 1 from e1 on and 0.5 halfway, flat at both ends so no edge shows. e0 and e1
// must differ, as their distance is the divisor.
float SmoothStep(float e0, float e1, float x) {
    const float t = math::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

template <class Alpha>
std::shared_ptr<Texture> Make(int size, const char* name, Alpha alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre in radii, sampled at the pixel's middle.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Only the alpha byte is written; the colour keeps its 255. Adding 0.5 rounds to
            // nearest: 0.5 becomes 128.
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(math::Clamp01(alpha(d)) * 255.0f + 0.5f);
        }
    }
    auto t = Texture::FromPixels(size, size, std::move(rgba));
    t->SetName(name);
    return t;
}

}  // namespace

const std::shared_ptr<Texture>& ProceduralTextures::SoftDot() {
    static const auto dot = Make(32, "SoftDot", [](float d) { return 1 - SmoothStep(0.35f, 1.0f, d); });
    return dot;
}

const std::shared_ptr<Texture>& ProceduralTextures::RoundHole() {
    static const auto hole =
        Make(kHoleSize, "RoundHole", [](float d) { return SmoothStep(1 - kHoleSoftness, 1.0f, d); });
    return hole;
}

}  // namespace engine
