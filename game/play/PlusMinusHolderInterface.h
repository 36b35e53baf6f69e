#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Text.h"

namespace game {

// The label of a coin-change pop-up: the hint's price going out, or a reward coming in.
class PlusMinusHolderInterface : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    engine::Ref<engine::Text> plusMinusTextHolder;

    void SetPlusMinusText(const std::string& text);
};

}  // namespace game
