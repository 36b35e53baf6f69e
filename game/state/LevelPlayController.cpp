/*
 * Runs the plus-coins animation as a timed routine: wait, show the holder with the reward's
 * amount, wait again, hide it. It uses no instance member of the controller, so it can outlive the
 * one that started it.
 */
#include "game/state/LevelPlayController.h"

#include "engine/animation/Animator.h"
#include "engine/text/Numbers.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"

namespace game {

engine::Ref<LevelPlayController> LevelPlayController::gameplayManager;

engine::Routine LevelPlayController::ShowPlusCoinsAnimation() { return PlusCoinsAnimation(); }

engine::Routine LevelPlayController::PlusCoinsAnimation() {
    co_await engine::WaitForSeconds{kPlusCoinsDelay};
    LevelControler* registry = LevelControler::Instance();
    if (!registry || !registry->plusCoinsHolder) co_return;
    // This reference is held across the second wait and tested again after it, because the scene
    // may be gone by then.
    const engine::Ref<engine::GameObject> holder = registry->plusCoinsHolder;
    holder->SetActive(true);
    if (registry->plusCoinsTextHolder)
        registry->plusCoinsTextHolder->SetText("+" + engine::FormatInt(GlobalVariables::state.configuration.coinsForWatchedVideo));
    if (holder->childCount() > 0)
        if (auto* animator = holder->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(kPlusCoinsState, 0, 0);
    co_await engine::WaitForSeconds{kPlusCoinsShown};
    if (holder) holder->SetActive(false);
}

}  // namespace game
