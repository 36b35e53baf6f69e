#pragma once

#include "engine/core/Scene.h"

namespace game {

// The scene "Level": the play screen (pause button, bonus bar, clocks, the bar of offered
// objects in its four kinds, the hint button and markers, the pooled hit and miss pop-ups),
// the story canvas, the pop-ups (pause, videos, rating, download, message), the results panel,
// the curtain with "Ready" and "Go", the cameras of the split view and of the picture's
// texture, the tutorial template, the registry LevelControler that names them all and, last, the
// play controller, which makes the level picture.
class LevelSceneBuilder {
public:
    static constexpr const char* kName = "Level";
    static constexpr int kHitPopUps = 6;
    static constexpr int kMissMarkers = 6;
    static constexpr int kDifferenceMarkers = 8;
    // Find The Difference's two render layers: one seen in the left half only, one in the right.
    static constexpr int kLeftHalfLayer = 9;
    static constexpr int kRightHalfLayer = 10;
    // The texture camera's square picture, in pixels.
    static constexpr int kPictureTextureSize = 1024;
    static void Build(engine::Scene& scene);
};

}  // namespace game
