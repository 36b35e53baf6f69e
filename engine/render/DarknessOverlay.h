#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SpriteRenderer;

// Night over the scene with one lit circle (the flashlight): a round-hole sprite in the middle
// and four dark shades abutting it, reaching `extent` world units out, so no stencil is needed.
// The circle is centred on this object: move the object to move the light. The parts are child
// sprite renderers ("Light", "ShadeLeft", "ShadeRight", "ShadeUp", "ShadeDown") on this object's
// layer, drawn in this overlay's sorting layer and order (above the picture, below the
// interface, which canvases draw anyway).
class DarknessOverlay : public Component {
public:
    float radius() const { return radius_; }
    void SetRadius(float worldUnits);
    Color color() const { return color_; }
    void SetColor(Color c);
    float extent() const { return extent_; }
    void SetExtent(float worldUnits);
    void SetSorting(std::string layerName, int order);

    SpriteRenderer* light() const;

protected:
    void Awake() override;

private:
    void Layout();
    GameObject* Part(const char* name);

    float radius_ = 1.5f;
    Color color_{0, 0, 0, 0.85f};
    float extent_ = 100;
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 100;
    bool built_ = false;
};

}  // namespace engine
