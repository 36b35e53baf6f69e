#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

namespace game {

// One screen or pop-up that the scene's MenuManager switches. Its animator's bool "IsOpen" plays
// the opening animation when set and the closing one when cleared; the ends of those animations
// may call ResetObject and DisableObject as events.
class Menu : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kIsOpen = "IsOpen";

    // The animator of the menu's own object, taken at creation (or on first use, for a menu that
    // was still inactive when someone switched it).
    engine::Ref<engine::Animator> _animtor;

    bool IsOpen() const;
    void SetIsOpen(bool open);

    // Animation events: the end of a closing animation switches the menu off; DisableObject
    // switches off an active object of that name anywhere in the scene.
    void ResetObject();
    void DisableObject(const std::string& gameObjectName);

protected:
    void Awake() override;

private:
    engine::Animator* TakeAnimator();
};

}  // namespace game
