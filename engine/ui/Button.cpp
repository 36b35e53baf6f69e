/*
 * Pointer clicks and the table's "Press" entry both run through Press, so the interactable check
 * covers either.
 */
#include "engine/ui/Button.h"

namespace engine {

const ClassTable& Button::StaticTable() {
    static const auto table = ClassTable::Extending(Component::StaticTable()).Method("Press", &Button::Press);
    return table;
}

void Button::Press() {
    if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
