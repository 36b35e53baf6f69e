#pragma once

namespace engine {

// What a backend needs to start a voice beside the clip and the position.
struct AudioVoiceSettings {
    float volume = 1;  // 0..1, already 0 for a muted source
    float pitch = 1;   // playback speed; 1 is the clip as recorded
    bool loop = false;
};

}  // namespace engine
