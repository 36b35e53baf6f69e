#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/state/SoundManager.h"

namespace game {

// The game's own sounds and where they sit on the sound service: one child object with an audio
// source per effect and per music track, its clip loaded from the built-in resources (effects
// under "Sounds/", named after their field without "sound"; the tracks under "Music/").
// A clip is decoded when it first plays (with the real mixer), its length read at once.
// A file that is missing or damaged leaves its source without a clip, which plays nothing: the
// game goes on without that sound, and one log line names what is missing. One damaged past its
// header is named when it first plays, and stays silent.
class SoundLibrary {
public:
    // The tracks are mastered to sit under the effects at the same source volume; they loop
    // until a fade out stops them.
    static constexpr float kMusicVolume = 1.0f;

    struct Effect {
        engine::Ref<engine::AudioSource> SoundManager::*field;
        std::string_view resource;
    };

    static const std::vector<Effect>& Effects();
    // Resource names of the tracks.
    static const std::vector<std::string_view>& MenuTracks();
    static const std::vector<std::string_view>& GameplayTracks();

    // Makes the sources under the manager's object and sets its fields. For the scene builder,
    // before the manager wakes up.
    static void Fill(SoundManager& manager);
};

}  // namespace game
