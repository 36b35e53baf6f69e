#include "game/state/LevelSelectControler.h"

#include "engine/core/Engine.h"

namespace game {

engine::Ref<LevelSelectControler> LevelSelectControler::instance;

LevelSelectControler* LevelSelectControler::Instance() {
    // A cached registry whose scene was replaced reads as none, so a return to the menu finds
    // the new one.
    if (LevelSelectControler* cached = instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    instance = engine ? engine->FindFirst<LevelSelectControler>() : nullptr;
    return instance.get();
}

}  // namespace game
