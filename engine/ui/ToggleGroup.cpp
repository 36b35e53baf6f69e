/*
 * Keeps a list of member toggles and switches the others off when one comes on, working through
 * the toggles' own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

bool ToggleGroup::AnyOnExcept(const Toggle* toggle) const {
    for (Toggle* t : toggles_)
        if (t != toggle && t->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff_;
    // Lifted for the loop, as the last toggle on would otherwise refuse to go off.
    allowSwitchOff_ = true;
    const auto members = toggles_;
    for (Toggle* t : members) t->SetIsOn(false);
    allowSwitchOff_ = allowed;
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Iterates a copy, because listeners run by SetIsOn may change the membership.
    const auto members = toggles_;
    for (Toggle* t : members)
        if (t != toggle) t->SetIsOn(false);
}

void ToggleGroup::OnDestroy() {
    // SetGroup unregisters from the old group, which would erase from the list being walked.
    const auto members = toggles_;
    for (Toggle* t : members) t->SetGroup(nullptr);
}

}  // namespace engine
