/*
 * Passes text on to the two labels of a pop-up and offers both setters by name through the class
 * table; a label that is not set is skipped, so either one may be absent.
 */
#include "game/play/ObjectHitHolderInterface.h"

namespace game {

const engine::ClassTable& ObjectHitHolderInterface::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetPointsNumberText", &ObjectHitHolderInterface::SetPointsNumberText)
                                  .Method("SetXText", &ObjectHitHolderInterface::SetXText);
    return table;
}

void ObjectHitHolderInterface::SetPointsNumberText(const std::string& text) {
    if (engine::Text* label = pointsNumberTextHolder.get()) label->SetText(text);
}

void ObjectHitHolderInterface::SetXText(const std::string& text) {
    if (engine::Text* label = XTextHolder.get()) label->SetText(text);
}

}  // namespace game
