/*
 * Tracks the pointer holding an element and turns that state into a tint or scale on a target.
 * Each Update derives the wanted look afresh from the interactable and pressed state, fades
 * towards it and writes base times feedback to the target. The base is captured on the first write
 * and again whenever the target no longer holds the value last written. Changing the target or
 * transition, or disabling the component, first puts the base back, so feedback isn't mistaken for
 * the element's own look.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float RealDelta() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().unscaledDeltaTime : 0;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::GroupAllowsInteraction(*gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (graphic == targetGraphic_.get()) return;
    RestoreTarget();
    targetGraphic_ = graphic;
    targetSet_ = true;
    if (isActiveAndEnabled()) Advance(0, true);
}

void Selectable::SetTransition(Transition transition) {
    if (transition == transition_) return;
    RestoreTarget();
    transition_ = transition;
    if (isActiveAndEnabled()) Advance(0, true);
}

bool Selectable::isPressed() const {
    if (!held_ || !IsInteractable()) return false;
    const EventSystem* es = EventSystem::current();
    // Sliding off the element ends the pressed look but not the hold, so sliding back shows it
    // again. Without an event system the hold alone decides.
    return !es || es->IsPointerOverObject(pointerId_, *gameObject());
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable()) return;
    held_ = true;
    pointerId_ = event.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& event) {
    // Another finger lifting doesn't release the hold.
    if (event.pointerId == pointerId_) held_ = false;
}

void Selectable::Awake() {
    // A graphic set before waking is kept.
    if (!targetSet_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    held_ = false;
    Advance(0, true);
}

void Selectable::OnDisable() {
    held_ = false;
    RestoreTarget();
    // Back to neutral, so the next enable doesn't start from a stale tint.
    tint_ = tintFrom_ = tintTo_ = Color::White();
    scale_ = scaleFrom_ = scaleTo_ = 1;
    fade_ = 1;
}

void Selectable::Update() { Advance(RealDelta(), false); }

void Selectable::TargetFeedback(Color& tint, float& scale) const {
    tint = Color::White();
    scale = 1;
    const bool disabled = !IsInteractable();
    const bool pressed = !disabled && isPressed();
    if (transition_ == Transition::ColorTint)
        tint = disabled ? colors_.disabled : pressed ? colors_.pressed : colors_.normal;
    else if (transition_ == Transition::Scale && pressed)
        scale = pressedScale_;
}

void Selectable::Advance(float dt, bool instant) {
    Color tint;
    float scale;
    TargetFeedback(tint, scale);
    if (tint != tintTo_ || scale != scaleTo_) {
        // A new goal starts from the look shown now, so a reversal halfway doesn't jump: released
        // at 0.89 on the way from 1 to 0.78, the tint fades from 0.89 back to 1 over a full
        // fadeDuration.
        tintFrom_ = tint_;
        scaleFrom_ = scale_;
        tintTo_ = tint;
        scaleTo_ = scale;
        fade_ = 0;
    }
    if (instant || colors_.fadeDuration <= 0)
        fade_ = 1;
    else
        fade_ = math::Clamp01(fade_ + dt / colors_.fadeDuration);
    tint_ = math::Lerp(tintFrom_, tintTo_, fade_);
    scale_ = math::Lerp(scaleFrom_, scaleTo_, fade_);
    ApplyToTarget();
}

Transform* Selectable::ScaleTarget() const {
    if (Graphic* g = targetGraphic_.get()) return g->transform();
    return transform();
}

void Selectable::ApplyToTarget() {
    if (transition_ == Transition::ColorTint) {
        Graphic* g = targetGraphic_.get();
        if (!g) return;
        // If the game sets 0.5 while 0.78 was last written, 0.5 becomes the base and a pressed
        // tint of 0.78 then writes 0.39.
        if (tintedGraphic_.get() != g || g->color() != appliedColor_) {
            tintedGraphic_ = g;
            baseColor_ = g->color();
        }
        appliedColor_ = Multiply(baseColor_, tint_);
        g->SetColor(appliedColor_);
    } else if (transition_ == Transition::Scale) {
        Transform* t = ScaleTarget();
        if (!t) return;
        if (scaledTransform_.get() != t || t->localScale() != appliedScale_) {
            scaledTransform_ = t;
            baseScale_ = t->localScale();
        }
        appliedScale_ = {baseScale_.x * scale_, baseScale_.y * scale_, baseScale_.z};
        t->SetLocalScale(appliedScale_);
    }
}

void Selectable::RestoreTarget() {
    // Only what feedback wrote is put back; a value the game set meanwhile stays.
    if (Graphic* g = tintedGraphic_.get())
        if (g->color() == appliedColor_) g->SetColor(baseColor_);
    if (Transform* t = scaledTransform_.get())
        if (t->localScale() == appliedScale_) t->SetLocalScale(baseScale_);
    tintedGraphic_ = nullptr;
    scaledTransform_ = nullptr;
}

}  // namespace engine
