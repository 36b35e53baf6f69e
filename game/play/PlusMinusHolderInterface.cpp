/*
 * Offers SetPlusMinusText by name through the class table, on top of the base component's entries,
 * and passes the text on to the label; without a label the call does nothing.
 */
#include "game/play/PlusMinusHolderInterface.h"

namespace game {

const engine::ClassTable& PlusMinusHolderInterface::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetPlusMinusText", &PlusMinusHolderInterface::SetPlusMinusText);
    return table;
}

void PlusMinusHolderInterface::SetPlusMinusText(const std::string& text) {
    if (engine::Text* label = plusMinusTextHolder.get()) label->SetText(text);
}

}  // namespace game
