#pragma once

#include <string>

namespace engine {

// One call the engine made to the headless backend, in order.
struct HeadlessAudioEvent {
    enum class Kind { Start, Stop, End, Pause, Resume, Volume, Pitch, Loop };
    Kind kind;
    int voice;
    std::string clip;
    double position = 0;   // clip seconds, for Start, Pitch and Loop
    float value = 0;       // the volume, the pitch, or 1/0 for the loop
    double realtime = 0;   // on the simulated clock
};

}  // namespace engine
