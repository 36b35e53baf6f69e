#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

// The root of a story figure: the actor it stands for and the scale it takes on the stage. Its
// first child plays the emotions as animation states; a chat figure's "TextHolder" opens and
// closes the phone.
class StoryCharacter : public engine::Component {
public:
    std::string name;
    engine::Vector3 scaleOnScene{1, 1, 1};

    // The animator of the first child, whose states are the emotions.
    engine::Animator* EmotionAnimator() const;
    // The chat phone's animator, for a chat figure; null otherwise.
    engine::Animator* PhoneAnimator() const;

    // An emotion state shows the child of its name and hides the other faces; "Body" and
    // "Front" are never touched. Built from the faces a figure has, so no state reaches for a
    // face the figure lacks.
    static engine::ControllerRef EmotionsOf(const engine::GameObject& emotions);
    // The chat phone: "SMSDefault" closed, "OpenSMS" open.
    static engine::ControllerRef Phone();
    // The prefab component "StoryCharacter", the figures' labels, and the two controllers their
    // pictures name.
    static void RegisterTypes();
};

}  // namespace game
