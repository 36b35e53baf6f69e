#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings shared by a whole UI subtree: an alpha that multiplies every graphic below, whether
// the elements below take part in interaction, and whether they stop pointers at all. Groups
// nest: alphas multiply and a refusal anywhere above wins, up to a group that ignores its
// parents. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Off: buttons and toggles below do not respond (and show their disabled look).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Off: pointers pass through everything below to what lies underneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined effect of the groups at and above an object. The renderer multiplies a
    // graphic's alpha by GroupAlpha of its object.
    static float GroupAlpha(const GameObject& object);
    static bool GroupAllowsInteraction(const GameObject& object);
    // The event system skips graphics whose groups let pointers through.
    static bool GroupBlocksRaycasts(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
