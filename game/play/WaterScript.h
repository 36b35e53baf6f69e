#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SceneRenderer.h"

namespace game {

// Ripples on a picture's water: scrolls the water layer ("_BumpMap") of the renderer on its
// object by a steady speed. An offset that reaches 1 either way jumps back to 0 rather than
// wrapping, as the water was painted to tile at that seam.
class WaterScript : public engine::Component {
public:
    static constexpr std::string_view kWaterLayer = "_BumpMap";

    // Offset units per second; set with the picture.
    float WaveSpeedX = 0;
    float WaveSpeedY = 0;

    // The offset last applied.
    engine::Vector2 offset() const { return temp; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SceneRenderer> water;
    float tempx = 0;
    float tempy = 0;
    engine::Vector2 temp;
};

}  // namespace game
