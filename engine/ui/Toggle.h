#pragma once

#include "engine/core/Object.h"
#include "engine/render/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off switch: a click flips it (within a group, see ToggleGroup), the check graphic shows
// while it is on, and onValueChanged reports every change of value.
class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    // The mark enabled while on.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& event) override;

private:
    void Set(bool on, bool notify);
    void ShowMark();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace engine
