#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// The base of elements a player presses (buttons, toggles): the interactable switch, the
// selection, and the press feedback on a target graphic.
//
// Feedback: a colour tint multiplies the target graphic's own colour (pressed darker, disabled
// greyed and half transparent), or a scale shrinks the target while pressed. The element
// remembers the colour or scale it found and writes base x feedback; when game code changes the
// colour itself (a spent hint dimmed to 0.33 alpha) that becomes the new base, so feedback never
// undoes a game setting. Changes fade over fadeDuration seconds of real time, so feedback works
// while the game clock is frozen. The pressed look shows while the pressing pointer is over the
// element, as on a phone.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale };
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float fadeDuration = 0.1f;
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Responds now: the switch on, the component enabled on an active object, and no canvas
    // group above forbidding interaction.
    bool IsInteractable() const;

    // The graphic that shows the feedback; by default the graphic on this object when the
    // element wakes.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition transition() const { return transition_; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    // The scale the target takes while pressed, for Transition::Scale.
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }

    // Held by a pointer that is still over the element, and interactable.
    bool isPressed() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TargetFeedback(Color& tint, float& scale) const;
    void Advance(float dt, bool instant);
    void ApplyToTarget();
    void RestoreTarget();
    Transform* ScaleTarget() const;

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool targetSet_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressedScale_ = 0.95f;

    bool held_ = false;
    int pointerId_ = 0;

    // The feedback now and the fade toward its goal.
    Color tint_ = Color::White(), tintFrom_ = Color::White(), tintTo_ = Color::White();
    float scale_ = 1, scaleFrom_ = 1, scaleTo_ = 1;
    float fade_ = 1;

    // What the target had before feedback, and what feedback last wrote there.
    Ref<Graphic> tintedGraphic_;
    Color baseColor_, appliedColor_;
    Ref<Transform> scaledTransform_;
    Vector3 baseScale_, appliedScale_;
};

}  // namespace engine
