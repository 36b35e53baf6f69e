#include "game/story/StoryManager.h"

#include "engine/core/Engine.h"

namespace game {

engine::Ref<StoryManager> StoryManager::instance;

StoryManager* StoryManager::Instance() {
    if (StoryManager* cached = instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    instance = engine ? engine->FindFirst<StoryManager>() : nullptr;
    return instance.get();
}

void StoryManager::ResetStatics() { instance = nullptr; }

}  // namespace game
