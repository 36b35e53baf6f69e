/*
 * Builds the Mix_Chunk structs that the mixer plays and ties each one to a shared pointer whose
 * deleter is Mix_FreeChunk. A failed allocation or an offset past the end gives a null pointer.
 */
#include "platform/sdl/video/SdlMixerChunk.h"

#include <cstring>

namespace engine {
namespace {

// SDL_mixer frees a chunk and, when `allocated` is set, its buffer with SDL_free, so both come
// from SDL_malloc.
Mix_Chunk* NewChunkStruct(Uint8* buffer, Uint32 bytes, bool ownsBuffer) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) return nullptr;
    chunk->allocated = ownsBuffer ? 1 : 0;
    chunk->abuf = buffer;
    chunk->alen = bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

SdlMixerChunk::Ptr SdlMixerChunk::Own(Mix_Chunk* chunk) {
    if (!chunk) return nullptr;
    return Ptr(chunk, [](Mix_Chunk* c) { Mix_FreeChunk(c); });
}

SdlMixerChunk::Ptr SdlMixerChunk::Allocate(Uint32 bytes) {
    // A zero-length chunk still gets a one-byte buffer, so null here can only mean failure.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes ? bytes : 1));
    if (!buffer) return nullptr;
    Mix_Chunk* chunk = NewChunkStruct(buffer, bytes, true);
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    return Own(chunk);
}

SdlMixerChunk::Ptr SdlMixerChunk::View(const Ptr& of, Uint32 offset) {
    if (!of || offset > of->alen) return nullptr;
    Mix_Chunk* chunk = NewChunkStruct(of->abuf + offset, of->alen - offset, false);
    if (!chunk) return nullptr;
    // The deleter holds a reference to the source, whose buffer this chunk points into; with
    // allocated at 0, freeing the view leaves that buffer alone.
    return Ptr(chunk, [of](Mix_Chunk* c) { Mix_FreeChunk(c); });
}

SdlMixerChunk::Ptr SdlMixerChunk::Rotated(const Mix_Chunk& of, Uint32 offset) {
    if (offset > of.alen) return nullptr;
    Ptr copy = Allocate(of.alen);
    if (!copy) return nullptr;
    // With 12 bytes and offset 4, bytes 4 to 11 come first, then 0 to 3.
    std::memcpy(copy->abuf, of.abuf + offset, of.alen - offset);
    std::memcpy(copy->abuf + (of.alen - offset), of.abuf, offset);
    return copy;
}

}  // namespace engine
