#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleRequest.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "engine/web/WebRequest.h"

namespace game {

class ContentServices;
class LevelPlayController;
class LevelSelectControler;
class MenuManager;

// The downloadable level content. Locations 1 to 3 are built in; every higher location is a
// bundle "Level" + n on the content server, kept in the engine's versioned cache, with the
// version last stored there mirrored in the preference key "Level" + n + "Downloaded".
//
// At start it reads the path file (the server's base address) and then the versions file. Each
// time a level is about to start, AssetBundleDownloadSceneCheck makes sure that its picture is at
// hand: built in, held by the cache at the current version (loaded at once, no network), or
// downloaded now behind a connectivity probe and the progress pop-up. Then it hands over to the
// screen that asked: the menu's curtain, or the level scene's replay. In the main menu it also
// fetches the next location's bundle in the background. The level scene takes its picture from
// `loadedAssetBundle`.
//
// Whatever way a check ends, it ends with a result: the level starts, or the failure pop-up shows
// in the menu with its click blocker lifted (the level scene goes back to the menu instead).
// The service lives on a persistent object of the first scene and runs everything as routines on
// that object, so a scene change never cuts a download off.
class AssetBundleManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    // The first location that comes as a bundle.
    static constexpr int minNumberForAssetBundles = 4;
    // Far above any location the content will have; a number from outside (the versions file, a
    // stored story choice) beyond it is no location.
    static constexpr int maxLocation = 9999;
    static constexpr const char* kVersionsFile = "LevelsVersion.xml";
    static constexpr const char* kPictureAsset = "SceneHolder.prefab";
    // A download that has not reached 10 % after 10 s of real time is taken as dead.
    static constexpr double kStallSeconds = 10.0;
    static constexpr float kStallProgress = 0.1f;
    // The level scene lets the closing download pop-up finish before it leaves.
    static constexpr float kLevelLeaveDelay = 0.75f;
    static constexpr const char* kMainMenuScene = "MainMenu";
    static constexpr const char* kLevelScene = "Level";

    // The service of the loaded scenes, found on first use and cached.
    static AssetBundleManager* Instance();

    // ---- State, named as the rest of the game knows it.
    std::string assetsPathXML;
    // The bundle folder: the path file's base + "Android/" + package identifier + "/"; empty until
    // the path file has been read.
    std::string serverPath;
    // The bundle folder used for bundle addresses: a copy of serverPath taken at the first bundle
    // request that finds it set; it does not change afterwards.
    std::string linkForLevelDownloading;
    std::map<std::string, int> levelsAndVersions;
    std::string BundleURL;
    std::string sceneNameToLoad;
    std::string BundleURLinAdvance;
    std::shared_ptr<engine::BundleRequest> loader;
    std::shared_ptr<engine::BundleRequest> loaderDownloadOnly;
    // The bundle of the level being started, loaded until the next visible download starts.
    std::shared_ptr<engine::AssetBundle> loadedAssetBundle;
    std::shared_ptr<engine::AssetBundle> assetBundleDownloadOnly;
    float downloadingProgress = 0;
    // The answer of the last connectivity probe; true until one has run.
    bool hasConnection = true;
    engine::Ref<engine::Image> progressBar;
    // A level check waits for the path file.
    bool setServerPathAtRuntime = false;

    // ---- Operations.
    // Makes sure the picture of GlobalVariables::state.selection.locationIndex is at hand, then hands over to the
    // screen. Returns at once; the outcome comes later.
    void AssetBundleDownloadSceneCheck();
    // The visible download (or the load from the cache) of the level being started.
    void StartDownloadScene(const std::string& sceneToDownload, int versionToCheck);
    // The quiet fetch of a location the player has not reached yet; the cache keeps it.
    void DownloadLevelInAdvance(const std::string& sceneToDownload, int versionToCheck);
    // Unloads the level's bundle with everything made from it, empties the cache and forgets the
    // stored versions with it. Bound to a developer key.
    void ClearAllCache();

    // Why the picture of a bundle cannot serve a level of `gameMode`, checked before the level
    // starts: a picture that cannot be built whole (see engine::ReadBundlePrefab), or a mode that
    // searches for hidden objects on a picture without any (a level that could never end). None
    // when it can; without a mode, the picture's soundness alone. `broken` tells whether the
    // picture itself is unusable (then the bundle is dropped and fetched again).
    static std::optional<std::string> PictureProblem(const engine::AssetBundle& bundle, std::optional<int> gameMode,
                                                     bool* broken = nullptr);

    // True while a visible download (probe, request, polling) runs.
    bool DownloadRunning() const { return visibleRunning_; }
    bool BackgroundFetchRunning() const { return loaderDownloadOnly != nullptr; }

    // ---- Routines, also started by name.
    engine::Routine LoadAssetsPathXML();
    engine::Routine LoadLevelsAndVersions();
    engine::Routine CheckInternetConnection();

    // Process defaults, for tests.
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    enum class Screen { MainMenu, Level, Other };
    static Screen LoadedScreen();

    engine::Routine DownloadAndCache(int version, int location);
    engine::Routine DownloadOnly(int version, int location, std::string url);
    engine::Routine ReportDownloadFailure();

    // The stored version of a location's bundle; none when the key is absent.
    static std::optional<int> StoredVersion(int location);
    static std::string VersionKey(int location);
    // The version the versions table gives a bundle, else the stored one, else 1.
    int CurrentVersion(const std::string& name, int location) const;
    // The highest location whose stored version the clean-ups forget.
    static int LastDownloadableLocation();
    static void ForgetStoredVersions();
    void StartNamed(const char* routine, engine::RoutineHandle& handle);
    void FixDownloadLink();

    // The outcomes of a check that failed.
    void ReportNoInternet();
    void ReportDownloadFailed();
    // The screen's own result once the picture is at hand.
    void HandOver();

    bool visibleRunning_ = false;
    // The download pop-up this download opened (its opening was not refused).
    bool downloadPopUpShown_ = false;
    engine::RoutineHandle pathFileRoutine_;
    engine::RoutineHandle versionsRoutine_;
    static engine::Ref<AssetBundleManager> instance;
};

}  // namespace game
