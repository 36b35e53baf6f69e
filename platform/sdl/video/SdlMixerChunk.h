#pragma once

#include <SDL2/SDL_mixer.h>

#include <memory>

namespace engine {

// Mixer chunks as shared pointers, freed through SDL_mixer (which also halts any channel still
// playing one). Clips, their pitched copies and the voices playing them share chunks this way.
class SdlMixerChunk {
public:
    using Ptr = std::shared_ptr<Mix_Chunk>;

    // Takes over a chunk SDL_mixer made.
    static Ptr Own(Mix_Chunk* chunk);
    // A chunk with a new, uninitialised buffer of its own.
    static Ptr Allocate(Uint32 bytes);
    // The tail of a chunk from a byte offset, without a copy; keeps the chunk alive.
    static Ptr View(const Ptr& of, Uint32 offset);
    // A copy that starts at a byte offset and continues from the start: looped, it plays the
    // same laps as the original would from that point.
    static Ptr Rotated(const Mix_Chunk& of, Uint32 offset);
};

}  // namespace engine
