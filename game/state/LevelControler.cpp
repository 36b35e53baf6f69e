#include "game/state/LevelControler.h"

namespace game {

engine::Ref<LevelControler> LevelControler::instance;

LevelControler* LevelControler::Instance() {
    // A cached registry whose scene was replaced reads as none, so a new visit finds its own.
    if (LevelControler* cached = instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    instance = engine ? engine->FindFirst<LevelControler>() : nullptr;
    return instance.get();
}

}  // namespace game
