#include "game/play/PlayTaps.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/WorldPointerInput.h"
#include "engine/ui/EventSystem.h"

namespace game {

void EnsureTapRoute() { engine::WorldPointerInput::Ensure(); }

engine::PressKind PrimaryPress(const engine::TapRule& rule) {
    const auto* route = engine::Engine::Current().FindFirst<engine::WorldPointerInput>();
    if (!route) return engine::PressKind::Pending;
    return rule.Classify(route->primaryPress(), engine::Time::time());
}

bool InterfaceHasThePointer() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->currentSelectedGameObject()) return true;
    return engine::EventSystem::WorldInputBlocked(0);
}

}  // namespace game
