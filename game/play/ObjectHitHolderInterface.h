#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Text.h"

namespace game {

// The two labels of a hit pop-up: the points won and the multiplier.
class ObjectHitHolderInterface : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    engine::Ref<engine::Text> pointsNumberTextHolder;
    engine::Ref<engine::Text> XTextHolder;

    void SetPointsNumberText(const std::string& text);
    // The multiplier as a number, or empty where a find has none (Memory Game).
    void SetXText(const std::string& text);
};

}  // namespace game
