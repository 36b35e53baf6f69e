#include "app/LevelJump.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/menu/Preload.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"

namespace app {

namespace {

void LoadLevel(engine::Engine& engine) {
    std::string error;
    if (!engine.LoadScene("LoadingScene", &error)) engine::Log::Error("The loading scene cannot be loaded: " + error);
}

// The content check the map's launch runs, from the first scene: the loading scene follows once
// the location's bundle is at hand. A check that ends without it leaves the first scene to lead
// on to the menu, whose failure pop-up would have said the same.
engine::Routine FetchThenLoad(int location) {
    using game::AssetBundleManager;
    if (AssetBundleManager* content = AssetBundleManager::Instance()) content->AssetBundleDownloadSceneCheck();
    const std::string wanted = "Level" + std::to_string(location);
    for (;;) {
        co_await engine::NextFrame{};
        AssetBundleManager* content = AssetBundleManager::Instance();
        if (!content) co_return;
        if (content->DownloadRunning() || content->setServerPathAtRuntime) continue;
        engine::Engine& engine = engine::Engine::Current();
        if (content->loadedAssetBundle && content->sceneNameToLoad == wanted) {
            engine::Log::Info("The bundle of location " + std::to_string(location) + " is at hand; into the level");
            LoadLevel(engine);
        } else {
            engine::Log::Error("Location " + std::to_string(location) +
                               " could not be fetched; the game goes on to the menu instead");
            if (game::Preload* splash = engine.FindFirst<game::Preload>()) splash->LoadSceneSetFakeLoading();
        }
        co_return;
    }
}

}  // namespace

void JumpToLevel(engine::Engine& engine, int mode, int location) {
    using GV = game::GlobalVariables;
    GV::state.selection.selectedWorld = 0;
    GV::state.selection.selectedLevel = 0;
    // A story is told by its level: the first story level of the map, so its script plays.
    constexpr int kStory = 10;
    bool found = false;
    for (std::size_t w = 0; mode == kStory && !found && w < GV::state.levels.levelTypes.size(); ++w)
        for (std::size_t l = 0; !found && l < GV::state.levels.levelTypes[w].size(); ++l)
            if (GV::state.levels.levelTypes[w][l] == kStory) {
                GV::state.selection.selectedWorld = static_cast<int>(w);
                GV::state.selection.selectedLevel = static_cast<int>(l);
                found = true;
            }
    GV::state.selection.gameMode = mode;
    GV::state.selection.locationIndex = location;
    GV::state.selection.sceneToLoad = "Level";
    engine::Log::Info("Going straight into a level of mode " + std::to_string(mode) + " on location " +
                      std::to_string(location));
    game::AssetBundleManager* content = game::AssetBundleManager::Instance();
    if (location < game::AssetBundleManager::minNumberForAssetBundles || !content) {
        if (location >= game::AssetBundleManager::minNumberForAssetBundles)
            engine::Log::Warning("No content manager to fetch location " + std::to_string(location));
        LoadLevel(engine);
        return;
    }
    // The splash waits for the bundle instead of leading on to the menu by itself.
    if (game::Preload* splash = engine.FindFirst<game::Preload>()) splash->StopAllCoroutines();
    content->StartCoroutine(FetchThenLoad(location));
}

}  // namespace app
