#pragma once

#include "engine/core/Scene.h"

namespace game {

// The scene "Level": the play screen (pause button, bonus bar, clocks, the bar of offered
// objects in its four kinds, the hint button and markers, the pooled hit and miss pop-ups),
// the story canvas, the pop-ups (pause, videos, rating, download, message), the results panel,
// the curtain with "Ready" and "Go", and the registry LevelControler that names them all. The
// level picture and the play itself come with the play.
class LevelSceneBuilder {
public:
    static constexpr const char* kName = "Level";
    static constexpr int kHitPopUps = 6;
    static constexpr int kMissMarkers = 6;
    static constexpr int kDifferenceMarkers = 8;
    static void Build(engine::Scene& scene);
};

}  // namespace game
