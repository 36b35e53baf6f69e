/*
 * Readies a hidden object for play and repeats its idle sound. Awake takes the object's word,
 * scrambles it if the mode shows anagrams, notes the position and starts the sound. The idle
 * routine waits one period, plays and starts itself again, until the object is deactivated or
 * StopIdleSoundCoroutine is called. OnEnable resumes it in the first case only, which
 * idleSoundStopped_ tells apart from the second.
 */
#include "game/play/ObjectProperties.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/play/Anagram.h"
#include "game/play/ObjectSound.h"
#include "game/play/PlayModeTraits.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/SoundManager.h"

namespace game {

const engine::ClassTable& ObjectProperties::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kIdleRoutine)
                                  .Method("PlayIdleSound", &ObjectProperties::PlayIdleSound)
                                  .Method("StopIdleSoundCoroutine", &ObjectProperties::StopIdleSoundCoroutine);
    return table;
}

std::string ObjectProperties::MakeAnagram(const std::string& s) {
    return Anagram::Scramble(s, LanguageManager::selectedLanguage);
}

void ObjectProperties::Awake() {
    // Has to come first, since the anagram is drawn from the translation.
    TakeTranslation();
    if (TraitsOf(GlobalVariables::state.selection.gameMode).slotShows == SlotShows::Anagram) {
        anagram = Anagram::Draw(translation, LanguageManager::selectedLanguage);
        if (anagram == translation)
            engine::Log::Warning("Hidden object '" + objectName + "': its name \"" + translation +
                                 "\" cannot be scrambled; it is shown as it is");
    }
    objectPosition = transform()->position();
    if (soundIdle) PlayIdleSound();
    gameObject()->SetName(objectName);
    // Without this the animator would begin again from its default state whenever the object is
    // hidden and shown. Only the first child is looked at.
    if (gameObject()->childCount() > 0)
        if (auto* animator = gameObject()->GetChild(0)->GetComponent<engine::Animator>())
            animator->SetKeepStateOnDisable(true);
    // Set at the very end, so an OnEnable that comes earlier leaves the first start of the sound
    // to Awake.
    created_ = true;
}

// Valid indices run from 0 to size - 1: with 200 words, 200 already falls back to the object's own
// name. The fallback gives the slot and the anagram something to show.
void ObjectProperties::TakeTranslation() {
    const LanguageManager* language = LanguageManager::Instance();
    if (language && translationIndex >= 0 && translationIndex < static_cast<int>(language->words.size())) {
        translation = language->words[static_cast<size_t>(translationIndex)];
        return;
    }
    // A cut-out of Picture Parts is made in code, unnamed and without a word: nothing to report.
    if (objectName.empty() && translationIndex < 0) return;
    engine::Log::Warning("Hidden object '" + objectName + "': " +
                         (language ? "no object name has the index " + std::to_string(translationIndex)
                                   : std::string("there are no object names")) +
                         "; it shows its own name");
    translation = objectName;
}

void ObjectProperties::OnEnable() {
    // Deactivating the object ended the routine; an object shown again sounds again, unless it
    // was found.
    if (created_ && soundIdle && !idleSoundStopped_ && runningRoutineCount() == 0) PlayIdleSound();
}

// Zero, negatives and NaN fail the first test, as NaN compares false with everything; infinity
// needs the second.
bool ObjectProperties::IdlePeriodUsable() const {
    return idleSoundPlayTimeDelay > 0 && std::isfinite(idleSoundPlayTimeDelay);
}

void ObjectProperties::PlayIdleSound() {
    if (!IdlePeriodUsable()) {
        // A sound every frame would be the only alternative.
        if (!warnedIdle_)
            engine::Log::Warning("Hidden object '" + objectName + "' has an idle sound without a usable period (" +
                                 std::to_string(idleSoundPlayTimeDelay) + " s); it stays silent");
        warnedIdle_ = true;
        return;
    }
    // An explicit start also lifts an earlier stop, after which OnEnable may resume the sound
    // again.
    idleSoundStopped_ = false;
    StartCoroutine(kIdleRoutine);
}

void ObjectProperties::StopIdleSoundCoroutine() {
    // Stopping the routine is not enough: without the flag, OnEnable would find none running and
    // start the sound again.
    idleSoundStopped_ = true;
    StopCoroutine(kIdleRoutine);
    if (engine::GameObject* holder = gameObject()->Find(kAudioHolderPath))
        if (auto* ambient = holder->GetComponent<ObjectSound>()) ambient->Retire();
}

engine::AudioSource* ObjectProperties::audioHolder() const {
    engine::GameObject* holder = gameObject()->Find(kAudioHolderPath);
    return holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
}

engine::Routine ObjectProperties::PlayIdleSoundCoroutine() {
    // The wait comes first, so a period of 5 s sounds at 5, 10 and 15 s and not at once.
    co_await engine::WaitForSeconds{idleSoundPlayTimeDelay};
    // With the sound switched off the period runs on silently, so switching it on makes the
    // next one heard.
    if (SoundManager::soundOn == 1)
        if (engine::AudioSource* source = audioHolder()) {
            source->Stop();
            source->Play();
        }
    // Each run lasts one period and reads the delay anew. Starting the next under the same name
    // lets StopCoroutine reach whichever run is current.
    StartCoroutine(kIdleRoutine);
}

}  // namespace game
