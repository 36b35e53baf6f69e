/*
 * Gives UI graphics their link to the object around them: its rectangle, the canvas above it and
 * the group fade. The fade comes from one installed function shared by all graphics, and Awake
 * keeps at most one graphic switched on as objects wake.
 */
#include "engine/render/Graphic.h"

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

namespace engine {
namespace {

Graphic::GroupAlphaSource g_groupAlpha = nullptr;

}  // namespace

void Graphic::SetGroupAlphaSource(GroupAlphaSource source) { g_groupAlpha = source; }

float Graphic::GroupAlpha(const GameObject& object) { return g_groupAlpha ? g_groupAlpha(object) : 1.0f; }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Without a RectTransform there is no rectangle to hit, so the result is false.
bool Graphic::Raycast(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

bool Graphic::HasOtherGraphic(const GameObject& object, const Graphic* self) {
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g != self) return true;
    return false;
}

void Graphic::Awake() {
    // AddComponent cannot refuse, so a second graphic added that way stays switched off.
    for (Graphic* g : gameObject()->GetComponents<Graphic>()) {
        // Reaching itself first means no graphic precedes this one, so it stays on.
        if (g == this) break;
        Log::Error("'" + name() + "' already has a graphic; the second one is switched off");
        SetEnabled(false);
        return;
    }
}

}  // namespace engine
