#include "game/state/StoryOutcome.h"

#include "engine/core/Engine.h"

namespace game {

engine::Ref<StoryOutcome> StoryOutcome::instance;

StoryOutcome* StoryOutcome::Current() {
    if (StoryOutcome* cached = instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    instance = engine ? engine->FindFirst<StoryOutcome>() : nullptr;
    return instance.get();
}

}  // namespace game
