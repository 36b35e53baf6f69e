#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"

namespace engine {

class Canvas;
class RectTransform;

// What a UI element shows: the base of Image, RawImage and Text. It fills its RectTransform's
// rectangle and is drawn by the canvas above it, in hierarchy order. An object carries at most
// one graphic; add graphics with AddGraphic, which refuses a second one.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Whether pointer hit testing sees this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a screen point falls on the graphic's rectangle, through its canvas's camera.
    // Pixels the graphic leaves transparent count too, as a phone's UI does.
    virtual bool Raycast(Vector2 screen) const;

    // Puts the graphic into the frame; the context places canvas-space points on the target.
    virtual void Draw(DrawContext& /*context*/) const {}

    // True when the object already has a graphic other than `self`.
    static bool HasOtherGraphic(const GameObject& object, const Graphic* self = nullptr);

    // A factor on the alpha of everything drawn for an object (a canvas group fading a pop-up).
    // The UI module installs its source; without one the factor is 1.
    using GroupAlphaSource = float (*)(const GameObject& object);
    static void SetGroupAlphaSource(GroupAlphaSource source);
    static float GroupAlpha(const GameObject& object);

protected:
    // Subclasses that wake up call this first: it enforces one graphic per object.
    void Awake() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// Adds a graphic to an object that has none; with one already there it logs an error and
// returns none, so the caller can remove the other graphic first (an Image and a RawImage never
// share an object).
template <class T>
T* AddGraphic(GameObject& object) {
    static_assert(std::is_base_of_v<Graphic, T>, "AddGraphic adds graphics");
    if (Graphic::HasOtherGraphic(object)) {
        Log::Error("'" + object.name() + "' already has a graphic; a second one is not added");
        return nullptr;
    }
    return object.AddComponent<T>();
}

}  // namespace engine
