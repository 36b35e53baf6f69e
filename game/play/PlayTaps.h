#pragma once

#include "engine/core/Input.h"
#include "engine/physics/TapRule.h"

namespace game {

// What counts as a tap on a level picture: released within 0.4 s, never further than 120 pixels
// from the press point, one finger. The camera control's drag length and the play's find both
// read this one rule.
inline constexpr engine::TapRule kFindTap{0.4f, 120.0f, true};

// Makes sure the world pointer route records presses from the next frame on; the play and its
// camera call it when they are made, in whichever order.
void EnsureTapRoute();

// How the primary pointer's current (or just released) press reads under `rule`; Pending when
// no route records presses.
engine::PressKind PrimaryPress(const engine::TapRule& rule);

// A press that belongs to the interface (a button is selected, or the press began over a panel)
// is neither a tap on the picture nor a drag of the light.
bool InterfaceHasThePointer();

// The primary pointer: finger 0 while a finger is down, else the mouse.
bool PointerWentDown(const engine::Input& input);
bool PointerWentUp(const engine::Input& input);  // lifted or cancelled
bool PointerHeld(const engine::Input& input);
engine::Vector2 PointerPosition(const engine::Input& input);

}  // namespace game
