/*
 * Shrinks its element when the canvas is narrower than the design width, and checks again in
 * LateUpdate so that a resized canvas is followed.
 */
#include "game/scenes/WidthFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

namespace game {

float WidthFit::ScaleFor(float canvasWidth, float designWidth) {
    if (!(canvasWidth > 0) || !(designWidth > 0)) return 1;
    // A canvas 1440 wide against 1920 gives 0.75; a wider one stays at 1.
    return std::min(1.0f, canvasWidth / designWidth);
}

void WidthFit::Apply() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float scale = ScaleFor(canvas->size().x, designWidth);
    // The starting value of -1 matches no real scale, so the first pass always sets it.
    if (scale == applied_) return;
    applied_ = scale;
    transform()->SetLocalScale({scale, scale, 1});
}

}  // namespace game
