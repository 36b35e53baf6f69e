#pragma once

#include <memory>

#include "engine/bundle/AssetBundle.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/setup/PictureDecoding.h"

namespace game {

// The picture description of a location: the built-in one for the first locations, the
// downloaded bundle's from there on (empty without a bundle, or when it cannot be read).
engine::PictureSource LevelPictureOf(int location, const std::shared_ptr<engine::AssetBundle>& bundle);

// Starts decoding the pictures of the location the player chose (the content manager's loaded
// bundle for a downloaded one), for the loading screen to do while it shows; none when there is
// nothing to decode ahead. The level builds its picture as ever and reports any fault itself.
std::unique_ptr<engine::PictureDecoding> DecodeChosenLevelPictureAhead();

}  // namespace game
