#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A pressable element: a click (see EventSystem for what counts as one) invokes onClick while
// the button is interactable. Disabling the component takes the button out of the event
// system's reach altogether: presses then go to whatever handles them further up.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<>& onClick() { return onClick_; }

    // Clicks from code, with the same rule as a pointer: nothing while not interactable.
    void Press();

    void OnPointerClick(const PointerEventData& event) override;

    // "Press", so a binding or a message can click a button.
    ENGINE_CLASS_TABLE()

private:
    UiEvent<> onClick_;
};

}  // namespace engine
