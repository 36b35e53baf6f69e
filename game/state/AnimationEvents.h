#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// What the game's animations do at a given frame, named by their events: sounds in step with the
// picture (through the sound service, so the sound switch holds), pooled pop-ups sent back to
// their pool, the map's level presses held off while it moves, and the map's scroll bars swapped.
// No code calls these; the scenes put the component on the animated objects.
class AnimationEvents : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    // Where pooled pop-ups and the hint marker wait off screen while not in use.
    static constexpr engine::Vector2 kParkedPosition{-2200, 0};

    // On the animated child of a pooled pop-up: parks the pop-up and switches it off, which frees
    // it for the pool (a pool hands out its first inactive entry).
    void MissAndHitEndAnimationTransformPosition();
    // The hint marker: parked, but it stays active.
    void HintAnimationTransformPosition();

    void PlayCountDownSound();
    void PlayLoadingArriveSound();
    void PlayLoadingScreenDepartSound();
    void PlayLogoEyeSound();
    // The pause's count uses the logo's eye sound.
    void PauseCountDownSound();
    void ButtonArriveLevelFinish();
    void StarsArriveSound();
    void CoinsArriveSound();
    // The audio source on this object.
    void PlaySound();

    // Main menu only: level presses on the map are ignored while false.
    void SetCanClickOnLevelFalse();
    void SetCanClickOnLevelTrue();
    void SwapScrollBarsWorldToLevel();
    void SwapScrollBarsLevelToWorld();

private:
    // Moves this object's parent to the park position; false when it has none.
    bool ParkParent();
    static void SwapScrollBars(bool levelsShown);
};

}  // namespace game
