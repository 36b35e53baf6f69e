#pragma once

namespace engine {

// How the SDL_mixer backend opens the device.
struct SdlMixerAudioOptions {
    // Voices mixed at once: every effect of a busy moment (finish sequence: stars, coins,
    // buttons) over two music tracks cross-fading, with room to spare.
    int voices = 32;
    int frequency = 44100;
    int bufferFrames = 1024;
    // Without a sound device, open SDL's dummy driver instead: nothing is heard, but clips still
    // decode and every call takes the same path as with sound.
    bool dummyFallback = true;
    // Ogg Vorbis clips and WAVs at least this long (music, ambience) are decoded while they play
    // instead of whole at load; shorter ones (effects) decode whole, ready to start at once and at
    // any pitch.
    double streamFromSeconds = 10.0;
};

}  // namespace engine
