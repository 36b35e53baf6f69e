/*
 * Holds an on/off value, shows it through a mark graphic, and settles each change with the
 * toggle's group before reporting it.
 */
#include "engine/ui/Toggle.h"

#include "engine/render/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    // The group keeps plain pointers, so a dying toggle has to take itself out.
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // A group that must keep one toggle on keeps its last one on.
    if (!on && isOn_ && g && !g->allowSwitchOff() && !g->AnyOnExcept(this)) return;
    if (on == isOn_) return;
    isOn_ = on;
    ShowMark();
    // isOn_ must already be set here: each other member asks AnyOnExcept before going off, and
    // would refuse if this toggle didn't count as on.
    if (on && g) g->NotifyToggleOn(this);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowMark();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on switches the other members off.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
