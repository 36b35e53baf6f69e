#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image;

// A dark interface mask with one hole to look and press through (the tutorial's highlight).
// This object's RectTransform is the hole: move it (anchored or world position) to move the
// hole, set the hole size here. Four dark panels abut the hole ("MaskHoleLeft", "MaskHoleRight",
// "MaskHoleUp", "MaskHoleDown", reaching `extent` canvas units out) and stop presses; a round
// hole adds "MaskHoleMiddle", a dark square with a round window that lets presses through.
class HoleMask : public Component {
public:
    Vector2 holeSize() const { return holeSize_; }
    void SetHoleSize(Vector2 size);
    bool round() const { return round_; }
    void SetRound(bool on);
    Color color() const { return color_; }
    void SetColor(Color c);
    float extent() const { return extent_; }
    void SetExtent(float canvasUnits);

    Image* panel(const char* name) const;

protected:
    void Awake() override;

private:
    void Layout();

    Vector2 holeSize_{200, 200};
    bool round_ = false;
    Color color_{0, 0, 0, 0.7f};
    float extent_ = 4000;
    bool built_ = false;
};

}  // namespace engine
