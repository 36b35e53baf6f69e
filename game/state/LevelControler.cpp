#include "game/state/LevelControler.h"

#include "game/state/CachedLookup.h"

namespace game {

engine::Ref<LevelControler> LevelControler::instance;

LevelControler* LevelControler::Instance() {
    // A cached registry whose scene was replaced reads as none, so a new visit finds its own.
    return CachedLookup(instance);
}

}  // namespace game
