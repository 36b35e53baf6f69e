#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace game {

// The lookup behind every manager's Instance(): the cached one while it lives, else the first
// active one of the loaded scenes, kept for the next call. A cache whose object went with its
// scene reads as none, so a new visit finds its own; outside a running engine there is none.
template <class T>
T* CachedLookup(engine::Ref<T>& cache) {
    if (T* cached = cache.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    cache = engine ? engine->FindFirst<T>() : nullptr;
    return cache.get();
}

}  // namespace game
