#pragma once

#include "engine/core/Component.h"

namespace game {

// Lets an animated object that is switched off and on again go on from where its animation was,
// instead of starting over in its default state (set per object with the scene).
class AnimatorState : public engine::Component {
public:
    bool keepAnimatorStateOnDisable = false;

protected:
    void Awake() override;
};

}  // namespace game
