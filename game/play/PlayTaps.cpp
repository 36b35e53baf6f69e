/*
 * Stateless pointer helpers that read the input afresh on every call. Tap judgement goes through
 * the engine's press record, which EnsureTapRoute sets up beforehand, while the down, up, held and
 * position helpers query the Input they are given, joining mouse button 0 with the first touch.
 */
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
    // A selected object counts wherever the pointer is, so this holds even for a press over the
    // picture.
    if (events && events->currentSelectedGameObject()) return true;
    return engine::EventSystem::WorldInputBlocked(0);
}

bool PointerWentDown(const engine::Input& input) {
    if (input.GetMouseButtonDown(0)) return true;
    return input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

bool PointerWentUp(const engine::Input& input) {
    if (input.GetMouseButtonUp(0)) return true;
    // Touch 0 may only be read once the count shows there is one.
    if (input.touchCount() == 0) return false;
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

bool PointerHeld(const engine::Input& input) { return input.GetMouseButton(0) || input.touchCount() > 0; }

engine::Vector2 PointerPosition(const engine::Input& input) {
    return input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
}

}  // namespace game
