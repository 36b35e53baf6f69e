#include "game/state/LevelSelectControler.h"

#include "engine/core/Engine.h"
#include "game/state/CachedLookup.h"

namespace game {

engine::Ref<LevelSelectControler> LevelSelectControler::instance;

LevelSelectControler* LevelSelectControler::Instance() {
    // A cached registry whose scene was replaced reads as none, so a return to the menu finds
    // the new one.
    return CachedLookup(instance);
}

}  // namespace game
