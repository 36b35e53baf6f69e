/*
 * Keeps one audio source sounding on a timer built from delayed calls that are started and
 * cancelled by name. Waking caches the source before starting the repeat, because each tick plays
 * through that cached reference. The ticks run on regardless of the music switch and decide for
 * themselves whether to sound, while retiring closes both starting and stopping for good.
 */
#include "game/play/ObjectSound.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/state/SoundManager.h"

namespace game {

const engine::ClassTable& ObjectSound::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method(kPlayMethod)
                                  .Method("StartInvokingPlayAudioSound", &ObjectSound::StartInvokingPlayAudioSound)
                                  .Method("StopInvokingPlayAudioSound", &ObjectSound::StopInvokingPlayAudioSound);
    return table;
}

void ObjectSound::Awake() {
    audioSource_ = GetComponent<engine::AudioSource>();
    StartInvokingPlayAudioSound();
}

void ObjectSound::StartInvokingPlayAudioSound() {
    if (retired_) return;
    CancelInvoke(kPlayMethod);
    if (playOnAwake) PlayAudioAfterDelay();
    // Written as a negation so that NaN is refused along with zero and negatives; the finite test
    // catches infinity. An opening play has already happened by here, so a period of 0 with
    // playOnAwake set sounds once.
    if (!(timeDelay > 0) || !std::isfinite(timeDelay)) {
        if (!warnedPeriod_)
            engine::Log::Warning("Ambient sound on '" + name() + "' has no usable period (" + std::to_string(timeDelay) +
                                 " s); it does not repeat");
        warnedPeriod_ = true;
        return;
    }
    InvokeRepeating(kPlayMethod, timeDelay, timeDelay);
}

void ObjectSound::PlayAudioAfterDelay() {
    engine::AudioSource* source = audioSource_.get();
    // The switch is read at each tick, so a repeat started with music off stays silent and is
    // heard from the first tick after it goes on.
    if (!source || !source->hasClip() || SoundManager::musicOn != 1) return;
    // The repeat outlives a hidden picture; a source that cannot play now just waits for the
    // next period.
    if (!source->isActiveAndEnabled()) return;
    // A clip longer than the period is cut here and begins again.
    source->Stop();
    source->Play();
}

void ObjectSound::StopInvokingPlayAudioSound() {
    // Once retired, the source carries the find's click, which the Stop below would cut off.
    if (retired_) return;
    CancelInvoke(kPlayMethod);
    if (engine::AudioSource* source = audioSource_.get(); source && source->hasClip()) source->Stop();
}

void ObjectSound::Retire() {
    CancelInvoke(kPlayMethod);
    retired_ = true;
}

}  // namespace game
