#pragma once

#include "engine/core/Component.h"

namespace game {

// Scales an element of a canvas, as a whole, about its pivot, so that what was laid out for a
// screen `designWidth` canvas units wide (16:9) stays on screen where the screen is narrower (4:3,
// 16:10); on screens as wide or wider it keeps its own size.
class WidthFit : public engine::Component {
public:
    float designWidth = 1920;

    static float ScaleFor(float canvasWidth, float designWidth);

    int executionOrder() const override { return 100; }  // after the canvas has sized itself

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    float applied_ = -1;
};

}  // namespace game
