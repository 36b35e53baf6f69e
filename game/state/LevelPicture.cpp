/*
 * Finds a location's picture on either side of AssetBundleManager::minNumberForAssetBundles:
 * built-in resources below it, a downloaded bundle from it on. Decoding ahead makes the same split
 * to check that there is something to load, then takes its source from LevelPictureOf and returns
 * null when no picture is found.
 */
#include "game/state/LevelPicture.h"

#include <string>

#include "engine/resources/Resources.h"

#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"

namespace game {

engine::PictureSource LevelPictureOf(int location, const std::shared_ptr<engine::AssetBundle>& bundle) {
    if (location < AssetBundleManager::minNumberForAssetBundles)
        return engine::LoadBuiltInPicture("Level" + std::to_string(location));
    if (!bundle) return {};
    return engine::LoadBundlePicture(bundle);
}

std::unique_ptr<engine::PictureDecoding> DecodeChosenLevelPictureAhead() {
    const int location = GlobalVariables::state.selection.locationIndex;
    // The level itself picks a stand-in for a missing location, and says so.
    if (location <= 0) return nullptr;
    std::shared_ptr<engine::AssetBundle> bundle;
    // bundle stays null on this side, which is fine because LevelPictureOf looks at it only from
    // the limit on.
    if (location < AssetBundleManager::minNumberForAssetBundles) {
        // A missing picture is the level's to report, once.
        if (!engine::Resources::Exists("Level" + std::to_string(location) + "/SceneHolder")) return nullptr;
    } else {
        AssetBundleManager* content = AssetBundleManager::Instance();
        if (!content || !content->loadedAssetBundle) return nullptr;
        bundle = content->loadedAssetBundle;
    }
    engine::PictureSource source = LevelPictureOf(location, bundle);
    if (!source.picture) return nullptr;
    return engine::PictureDecoding::Start(source.assets, source.pictureFiles);
}

}  // namespace game
