#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Radio buttons: at most one toggle of the group is on; with switch-off disallowed, clicking the
// one that is on leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;  // the first one on, if any
    bool AnyOnExcept(const Toggle* toggle) const;
    void SetAllTogglesOff();

    // Toggles join and leave through Toggle::SetGroup.
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // A member turned on: the others turn off.
    void NotifyToggleOn(Toggle* toggle);

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
