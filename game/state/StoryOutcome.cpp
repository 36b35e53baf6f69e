/*
 * Holds the shared story player slot and finds its owner through CachedLookup.
 */
#include "game/state/StoryOutcome.h"

#include "engine/core/Engine.h"
#include "game/state/CachedLookup.h"

namespace game {

engine::Ref<StoryOutcome> StoryOutcome::instance;

StoryOutcome* StoryOutcome::Current() {
    return CachedLookup(instance);
}

}  // namespace game
