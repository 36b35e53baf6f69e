#pragma once

#include <string>
#include <vector>

namespace engine {

// What the headless backend knows of one source's voice.
struct HeadlessAudioVoice {
    std::string clip;             // name of the clip last started
    bool playing = false;         // started, not stopped or ended (paused ones too)
    bool paused = false;
    bool ended = false;           // the last run reached the clip's end by itself
    double startPosition = 0;     // clip seconds where the current run (re)started
    double startRealtime = 0;     // real time on the simulated clock when it did
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    int starts = 0;               // starts and seeks
    int stops = 0;                // stops asked for; a clip's end is not one
    std::vector<float> volumes;   // every volume the voice was given, the starting one first
};

}  // namespace engine
