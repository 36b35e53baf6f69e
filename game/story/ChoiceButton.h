#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// One answer button: held down, its fill rises in ten fixed steps and then chooses the answer;
// let go early, it drains again.
class ChoiceButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    ENGINE_CLASS_TABLE()

    int responseIndex = 0;
    engine::Ref<engine::Image> responseFillImage;  // "ChoiceBackground/ChoiceFillImage"
    engine::Ref<engine::Text> choicePrice;         // "PriceHolder/Text"

    static constexpr float kFillStep = 0.1f, kEmptyStep = 0.12f;
    static constexpr float kConfirmSeconds = 0.8f, kAfterChoiceSeconds = 1.0f;

    // The price is only shown: choosing the answer takes no coins.
    void SetPrice(int price);
    // A reused button starts its next choice empty.
    void ResetFill();
    float fill() const;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    engine::Routine FillImage();
    engine::Routine EmptyImage();

protected:
    void Awake() override;

private:
    void Bind();
    void SetFill(float amount);

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kEmptyImage = engine::Named("EmptyImage", &ChoiceButton::EmptyImage);
    static constexpr auto kFillImage = engine::Named("FillImage", &ChoiceButton::FillImage);
};

}  // namespace game
