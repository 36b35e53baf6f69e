#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

// The story's two sounds: the tap that goes on and the chosen answer.
class StorySoundManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> clickSound, choiceSelectedSound;
    static engine::Ref<StorySoundManager> storySoundManager;

    void Play_ClickSound();
    void Play_ChoiceSelectedSound();

protected:
    void Awake() override { storySoundManager = this; }
};

}  // namespace game
