#pragma once

#include "engine/core/GameObject.h"

namespace game {

class ScrollRectSnapController;

// The ad cell of a levels strip, in the look of a level card: "NativeAdHolder" made the strip
// content's first child (the strip gives it its random slot), and under it "NativeAdHolder" with
// FacebookNativeAd and its three views: the network ad, the game's own fallback ad and the
// placeholder. A tap on the cell beside the middle pages toward it.
class NativeAdCellBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* content, ScrollRectSnapController* strip);
};

}  // namespace game
