/*
 * Plays the story's two sounds through one gate: a missing source or clip, soundOn other than 1,
 * or forceTurnOff keeps a sound silent without an error.
 */
#include "game/story/StorySoundManager.h"

#include "game/state/SoundManager.h"

namespace game {

engine::Ref<StorySoundManager> StorySoundManager::storySoundManager;

namespace {

void PlayIfAllowed(engine::AudioSource* source) {
    if (source && source->clip() && SoundManager::soundOn == 1 && !SoundManager::forceTurnOff) source->Play();
}

}  // namespace

void StorySoundManager::Play_ClickSound() { PlayIfAllowed(clickSound.get()); }
void StorySoundManager::Play_ChoiceSelectedSound() { PlayIfAllowed(choiceSelectedSound.get()); }

}  // namespace game
