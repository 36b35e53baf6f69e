#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace game {

// The parts of one level card on the map ("Level" + the level number from 1 in a world's strip),
// set by the main menu's builder; the map fills them from the progress tables.
class LevelInterface : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    // The open and the locked face, swapped when the level unlocks.
    Ref<engine::GameObject> unlockedHolder;
    Ref<engine::GameObject> lockedHolder;
    Ref<engine::Image> lockedThumbnailHolder;
    Ref<engine::Image> unlockedThumbnailHolder;
    Ref<engine::Image> star1FillImage;
    Ref<engine::Image> star2FillImage;
    Ref<engine::Image> star3FillImage;
    Ref<engine::Image> star4FillImage;
    Ref<engine::Image> star5FillImage;
    Ref<engine::GameObject> pointsToNextStarHolder;
    Ref<engine::GameObject> starsObjectsHolder;
    Ref<engine::GameObject> levelRequirementsHolder;
    Ref<engine::GameObject> playButtonGameObject;
    Ref<engine::Text> remainingPointsToNextStarText;
    Ref<engine::Text> remainingPointsToNextStarNumberText;
    Ref<engine::Text> levelLockedHeaderText;
    Ref<engine::Text> levelUnlockedHeaderText;
    Ref<engine::Text> youNeed3StarsText;
    // Where the mode's icon is placed; the icon's animator is on the first child of its first
    // child.
    Ref<engine::Transform> gameplayIconHolder;
};

}  // namespace game
