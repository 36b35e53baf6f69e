/*
 * Holds one process-wide pointer to the current keeper, which it does not own, and forwards each
 * non-null texture to it.
 */
#include "engine/render/TextureKeeper.h"

namespace engine {
namespace {

TextureKeeper* g_keeper = nullptr;

}  // namespace

TextureKeeper* TextureKeeper::Current() { return g_keeper; }

void TextureKeeper::SetCurrent(TextureKeeper* keeper) { g_keeper = keeper; }

void TextureKeeper::Offer(const std::shared_ptr<Texture>& texture) {
    if (g_keeper && texture) g_keeper->Keep(texture);
}

}  // namespace engine
