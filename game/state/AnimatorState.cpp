/*
 * Hands the object's flag to the animator beside it once, at Awake; without an animator nothing
 * happens.
 */
#include "game/state/AnimatorState.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void AnimatorState::Awake() {
    if (!keepAnimatorStateOnDisable) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetKeepStateOnDisable(true);
}

}  // namespace game
