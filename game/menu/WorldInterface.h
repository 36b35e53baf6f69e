#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace game {

// The parts of one world card on the map ("World" + the world number from 1), set by the main
// menu's builder; the map fills them from the progress tables.
class WorldInterface : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<engine::GameObject> lockedElementsHolder;
    Ref<engine::GameObject> unlockedElementsHolder;
    Ref<engine::Image> lockedThumbnailHolder;
    Ref<engine::Image> unlockedThumbnailHolder;
    Ref<engine::Text> collectedStarsNumberText;
    Ref<engine::Text> totalStarsNumberForThisWorld;
    Ref<engine::Text> totalStarsCollected;
    Ref<engine::Text> collectedStarsRequiredStars;
    Ref<engine::Text> worldLockedHeaderText;
    Ref<engine::Text> worldUnlockedHeaderText;
    Ref<engine::Text> worldNumberText;
    // One icon per mode met in the world, each with a child "CoverImage" over it.
    Ref<engine::Transform> gameplayIconsHolder;
};

}  // namespace game
