#pragma once

#include "engine/core/Component.h"

namespace game {

// A scale for a picture's particle effect, kept with the picture for its authors; the game
// itself reads and applies neither value.
class ParticleSystemScaler : public engine::Component {
public:
    float particlesScale = 1;
    // particlesScale as it was when the scene started.
    float oldScale = 1;

protected:
    void Start() override { oldScale = particlesScale; }
};

}  // namespace game
