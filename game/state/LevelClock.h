#pragma once

#include "engine/core/Component.h"

namespace game {

// The level's Time attack clock as the level registry holds it; the play's Timer is that clock.
class LevelClock : public engine::Component {
public:
    // Loads a budget the way the level set-up does: whole minutes, and the rest in seconds.
    virtual void Load(float budgetSeconds) = 0;
};

}  // namespace game
