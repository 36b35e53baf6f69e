/*
 * Offers parameterless handlers that can be called by name through the class table. They play a
 * sound through the SoundManager, move the parent object to a parked position, or change what the
 * level menu shows and accepts. The managers and the parent are looked up at the moment of the
 * call, and a handler does nothing if the one it needs is absent, so the same component works in
 * scenes that lack some of them.
 */
#include "game/state/AnimationEvents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MainMenuController.h"
#include "game/state/SoundManager.h"

namespace game {

// Built on the first call and shared from then on. It extends Component's table, so names
// registered there are still found. The strings are what callers use: renaming a method must leave
// its string alone, and a new handler has to be added here to be reachable by name.
const engine::ClassTable& AnimationEvents::StaticTable() {
    using A = AnimationEvents;
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method("MissAndHitEndAnimationTransformPosition", &A::MissAndHitEndAnimationTransformPosition)
            .Method("HintAnimationTransformPosition", &A::HintAnimationTransformPosition)
            .Method("PlayCountDownSound", &A::PlayCountDownSound)
            .Method("PlayLoadingArriveSound", &A::PlayLoadingArriveSound)
            .Method("PlayLoadingScreenDepartSound", &A::PlayLoadingScreenDepartSound)
            .Method("PlayLogoEyeSound", &A::PlayLogoEyeSound)
            .Method("PauseCountDownSound", &A::PauseCountDownSound)
            .Method("ButtonArriveLevelFinish", &A::ButtonArriveLevelFinish)
            .Method("StarsArriveSound", &A::StarsArriveSound)
            .Method("CoinsArriveSound", &A::CoinsArriveSound)
            .Method("PlaySound", &A::PlaySound)
            .Method("SetCanClickOnLevelFalse", &A::SetCanClickOnLevelFalse)
            .Method("SetCanClickOnLevelTrue", &A::SetCanClickOnLevelTrue)
            .Method("SwapScrollBarsWorldToLevel", &A::SwapScrollBarsWorldToLevel)
            .Method("SwapScrollBarsLevelToWorld", &A::SwapScrollBarsLevelToWorld);
    return table;
}

namespace {

// Takes a SoundManager method without arguments and calls it on the current instance, or skips the
// sound when there is none.
template <class Play>
void WithSound(Play play) {
    if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

}  // namespace

// Moves the parent, not this object, and returns false when there is no parent, so after true a
// caller may use the parent without checking.
bool AnimationEvents::ParkParent() {
    engine::GameObject* parent = gameObject()->parent();
    if (!parent) return false;
    engine::Transform* transform = parent->transform();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform)) {
        // A canvas element is placed by its anchored position, while a plain transform is moved in
        // x and y and keeps its z, and so its depth.
        rect->SetAnchoredPosition(kParkedPosition);
    } else {
        const engine::Vector3 at = transform->localPosition();
        transform->SetLocalPosition({kParkedPosition.x, kParkedPosition.y, at.z});
    }
    return true;
}

// Also switches the parent off, unlike the hint's handler below, which leaves it active at the
// parked position.
void AnimationEvents::MissAndHitEndAnimationTransformPosition() {
    if (ParkParent()) gameObject()->parent()->SetActive(false);
}

void AnimationEvents::HintAnimationTransformPosition() { ParkParent(); }

void AnimationEvents::PlayCountDownSound() { WithSound(&SoundManager::Play_ReadyGoCountdown); }
void AnimationEvents::PlayLoadingArriveSound() { WithSound(&SoundManager::Play_LoadingScreenArrive); }
void AnimationEvents::PlayLoadingScreenDepartSound() { WithSound(&SoundManager::Play_LoadingScreenDepart); }
void AnimationEvents::PlayLogoEyeSound() { WithSound(&SoundManager::Play_ButtonEyeBlink); }
void AnimationEvents::PauseCountDownSound() { WithSound(&SoundManager::Play_ButtonEyeBlink); }
void AnimationEvents::ButtonArriveLevelFinish() { WithSound(&SoundManager::Play_ButtonArriveLevelFinish); }
void AnimationEvents::StarsArriveSound() { WithSound(&SoundManager::Play_StarsArriveLevelFinish); }
void AnimationEvents::CoinsArriveSound() { WithSound(&SoundManager::Play_CoinsArriveLevelFinish); }

// Plays through the audio source on this same object, so the object decides which sound is heard.
// WithSound does not fit here because the call takes an argument.
void AnimationEvents::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_Sound(GetComponent<engine::AudioSource>());
}

// The flag stays off until something sets it again, so a sequence that calls this needs a matching
// SetCanClickOnLevelTrue, or levels remain unselectable.
void AnimationEvents::SetCanClickOnLevelFalse() {
    if (MainMenuController* menu = MainMenuController::levelSelectManager.get()) menu->canSelectLevel = false;
}

void AnimationEvents::SetCanClickOnLevelTrue() {
    if (MainMenuController* menu = MainMenuController::levelSelectManager.get()) menu->canSelectLevel = true;
}

// Shows one bar and hides the other: true brings up the levels' bar and false the worlds'. Each
// bar is checked by itself, so a missing one does not keep the other from switching.
void AnimationEvents::SwapScrollBars(bool levelsShown) {
    LevelSelectControler* registry = LevelSelectControler::Instance();
    if (!registry) return;
    if (engine::GameObject* bar = registry->worldsScrollBar.get()) bar->SetActive(!levelsShown);
    if (engine::GameObject* bar = registry->levelsScrollBar.get()) bar->SetActive(levelsShown);
}

void AnimationEvents::SwapScrollBarsWorldToLevel() { SwapScrollBars(true); }
void AnimationEvents::SwapScrollBarsLevelToWorld() { SwapScrollBars(false); }

}  // namespace game
