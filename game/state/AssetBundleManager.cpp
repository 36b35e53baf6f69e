/*
 * Gets a location's picture bundle ready, then starts or replays its level. Two files are read in
 * turn: the path file gives the server folder, the versions file the table of bundle versions. A
 * level check then hands over at once, downloads through the cache, or sets setServerPathAtRuntime
 * so that the end of the file reads runs the check again. The visible download checks the picture,
 * records its version in the player prefs and hands over, while a background fetch brings in a
 * further location. Outcomes go to whichever scene is loaded at that moment.
 */
#include "game/state/AssetBundleManager.h"

#include <algorithm>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/XmlDocument.h"
#include "engine/web/WebClient.h"
#include "game/state/CachedLookup.h"
#include "game/state/ContentServices.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelPlayController.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MainMenuController.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

engine::Ref<AssetBundleManager> AssetBundleManager::instance;

namespace {
constexpr const char* kBundlePrefix = "Level";
constexpr const char* kCheckWaitsText = "a level check waits for it";

// The inverse of LocationOf: 12 gives "Level12", and that name gives 12 back. The same name serves
// as cache name, as last part of the download address and as base of the prefs key.
std::string BundleName(int location) { return kBundlePrefix + engine::FormatInt(location); }

// The location of a bundle named "Level" + n; none for any other name.
std::optional<int> LocationOf(const std::string& name) {
    // The bare prefix has to be refused here, because all_of below is true for an empty string.
    if (!name.starts_with(kBundlePrefix) || name.size() == std::char_traits<char>::length(kBundlePrefix)) return {};
    const std::string digits = name.substr(std::char_traits<char>::length(kBundlePrefix));
    // Digits alone may follow the prefix, so "Level-3" and "Level3b" are turned away before the
    // number is parsed.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const auto number = engine::ParseInt(digits);
    if (!number || *number > AssetBundleManager::maxLocation) return {};
    return number;
}

// Null when there are no content services or they carry no cache, so callers test the result
// before using it.
engine::BundleCache* Cache() {
    ContentServices* services = ContentServices::Current();
    return services ? services->cache : nullptr;
}

engine::WebClient* Web() {
    ContentServices* services = ContentServices::Current();
    return services ? services->web : nullptr;
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Clears a flag when the routine that set it ends, however it ends (done, stopped, or its host gone).
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    // A copy would clear the flag when it died, while the routine that set it was still running.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
};

}  // namespace

const engine::ClassTable& AssetBundleManager::StaticTable() {
    // Built once, on the first call. The two file readers are started by these names through
    // StartNamed, so a renamed entry needs the same change in the calls.
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Coroutine("LoadAssetsPathXML", &AssetBundleManager::LoadAssetsPathXML)
            .Coroutine("LoadLevelsAndVersions", &AssetBundleManager::LoadLevelsAndVersions)
            .Coroutine("CheckInternetConnection", &AssetBundleManager::CheckInternetConnection)
            .Method("AssetBundleDownloadSceneCheck", &AssetBundleManager::AssetBundleDownloadSceneCheck)
            .Method("ClearAllCache", &AssetBundleManager::ClearAllCache);
    return table;
}

AssetBundleManager* AssetBundleManager::Instance() {
    return CachedLookup(instance);
}

void AssetBundleManager::ResetStatics() { instance = nullptr; }

// ---- Keys and tables.

std::string AssetBundleManager::VersionKey(int location) { return prefs::DownloadedKey(BundleName(location)); }

// An empty result means that no version was ever recorded, which differs from a recorded version
// of 0.
std::optional<int> AssetBundleManager::StoredVersion(int location) {
    const std::string key = VersionKey(location);
    if (!PlayerPrefs::HasKey(key)) return {};
    return PlayerPrefs::GetInt(key);
}

// The versions file wins over the stored version, and 1 stands in when neither knows the bundle.
// With 3 in the table and 2 in the store the answer is 3, so a cached copy of version 2 no longer
// counts as held.
int AssetBundleManager::CurrentVersion(const std::string& name, int location) const {
    if (auto it = levelsAndVersions.find(name); it != levelsAndVersions.end()) return it->second;
    if (auto stored = StoredVersion(location)) return *stored;
    return 1;
}

// Takes the largest of three sources: the number of star entries, the locations in the worlds
// (capped at maxLocation) and the bundles named in the versions table. With 40 star entries, a
// world that shows location 52 and a table that ends at "Level60", the result is 60.
int AssetBundleManager::LastDownloadableLocation() {
    // Every location a world can show, and at least one per world, as the content has grown to.
    int last = static_cast<int>(GlobalVariables::state.levels.levelStars.size());
    for (const auto& world : GlobalVariables::state.levels.levelLocations)
        for (int location : world) last = std::max(last, std::min(location, maxLocation));
    // Without a manager the first two sources still give an answer, so the static callers need no
    // instance.
    if (AssetBundleManager* manager = instance.get())
        for (const auto& [name, version] : manager->levelsAndVersions)
            if (auto location = LocationOf(name)) last = std::max(last, *location);
    return last;
}

// Deletes the keys without saving; both callers save afterwards, together with their own changes
// to the prefs.
void AssetBundleManager::ForgetStoredVersions() {
    for (int n = minNumberForAssetBundles; n <= LastDownloadableLocation(); ++n) PlayerPrefs::DeleteKey(VersionKey(n));
}

void AssetBundleManager::FixDownloadLink() {
    // An address that is already set stays as it is. With serverPath empty too the link remains
    // empty, which the callers test for.
    if (linkForLevelDownloading.empty()) linkForLevelDownloading = serverPath;
}

// The handle belongs to one routine name and has to be passed with that name each time, as it is
// what shows whether the read is still running. A finished read can be started again.
void AssetBundleManager::StartNamed(const char* routine, engine::RoutineHandle& handle) {
    // One read of each file at a time: a check that waits joins the read already under way.
    if (handle.valid() && !handle.done()) return;
    handle = StartCoroutine(routine);
}

// Asked again after waits, since the scene can change while a routine sleeps. Without an engine or
// an active scene the answer is Other, for which the reports and the hand-over do nothing.
AssetBundleManager::Screen AssetBundleManager::LoadedScreen() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (!scene) return Screen::Other;
    if (scene->name() == kMainMenuScene) return Screen::MainMenu;
    if (scene->name() == kLevelScene) return Screen::Level;
    return Screen::Other;
}

namespace {

// Walks the whole tree and counts components, not nodes: a node with two ObjectProperties adds
// two.
int CountHiddenObjects(const engine::PrefabNode& node) {
    int n = 0;
    for (const engine::PrefabComponent& component : node.components) n += component.type == "ObjectProperties" ? 1 : 0;
    for (const engine::PrefabNode& child : node.children) n += CountHiddenObjects(child);
    return n;
}

}  // namespace

// An empty result means the picture can be played. The broken flag separates the two kinds of
// problem: it is true when the prefab cannot be read, and false when a readable prefab has nothing
// to find in a searching mode. Without a game mode the second test is skipped.
std::optional<std::string> AssetBundleManager::PictureProblem(const engine::AssetBundle& bundle,
                                                               std::optional<int> gameMode, bool* broken) {
    std::string problem;
    const auto prefab = engine::ReadBundlePrefab(bundle, kPictureAsset, problem);
    if (broken) *broken = !prefab;
    if (!prefab) return problem;
    // The card and mosaic games play on the background alone; every other mode searches.
    constexpr int kMosaic = 8, kMemoryGame = 9;
    if (gameMode && *gameMode != kMosaic && *gameMode != kMemoryGame && CountHiddenObjects(prefab->root()) < 1)
        return "its picture has no hidden objects to search for";
    return std::nullopt;
}

namespace {

// The bundle of a location could not be used: it goes from the cache with its stored version, so
// that the next check downloads it again instead of keeping it for ever.
void DropBroken(engine::BundleCache& cache, const std::shared_ptr<engine::AssetBundle>& bundle, int location,
                const std::string& why) {
    bundle->Unload(true);
    cache.Drop(bundle->Name(), why);
    // This is the key VersionKey builds. If it stayed, DownloadLevelInAdvance would return at once
    // for this location, and DownloadAndCache would find the wanted version recorded and skip its
    // probe and progress bar.
    PlayerPrefs::DeleteKey(prefs::DownloadedKey(BundleName(location)));
    PlayerPrefs::Save();
}

}  // namespace

// ---- Lifecycle.

void AssetBundleManager::Awake() {
    instance = this;
    if (ContentServices* services = ContentServices::Current()) assetsPathXML = services->assetsPathXML;
    if (!PlayerPrefs::HasKey(prefs::kCacheCleared)) {
        // Caches left by builds that kept other bundles under these names go once, with the
        // versions the store remembered for them.
        engine::BundleCache* cache = Cache();
        if (!cache) {
            Log::Warning("No bundle cache: its one-time clean waits for a run that has one");
        } else if (cache->ClearCache()) {
            ForgetStoredVersions();
            // The mark is written only after a successful clean, so a refused one is tried again
            // at the next Awake.
            PlayerPrefs::SetInt(prefs::kCacheCleared, 1);
            PlayerPrefs::Save();
        }
    }
    // The object outlives scene changes, and the loaded bundle and the routines it hosts have to
    // last from the menu into the level.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
}

void AssetBundleManager::Start() {
    // Until the versions file has been read the table is empty, and CurrentVersion falls back to
    // the stored versions.
    levelsAndVersions.clear();
    if (!Web()) {
        Log::Warning("No web client: the level content cannot be fetched in this run");
        return;
    }
    StartNamed("LoadAssetsPathXML", pathFileRoutine_);
}

void AssetBundleManager::Update() {
    ContentServices* services = ContentServices::Current();
    if (services && services->developerKeys && engine::Input::Current().GetKeyDown(engine::KeyCode::P)) ClearAllCache();
}

void AssetBundleManager::OnApplicationPause(bool paused) {
    // Acts on the return from a pause. A game version of 0 marks a versions file that was not
    // read, since LoadLevelsAndVersions writes 0 after a failure, so each return tries again until
    // one read succeeds.
    if (paused || GlobalVariables::state.platform.gameVersionFromXML != 0 || !Web()) return;
    // The versions file never arrived. When the path file did not either, it is read again
    // first: there is no folder to ask for the versions in.
    if (serverPath.empty())
        StartNamed("LoadAssetsPathXML", pathFileRoutine_);
    else
        StartNamed("LoadLevelsAndVersions", versionsRoutine_);
}

// ---- The two files.

engine::Routine AssetBundleManager::LoadAssetsPathXML() {
    engine::WebClient* web = Web();
    if (!web || assetsPathXML.empty()) {
        Log::Warning("No address for the content's path file");
        if (setServerPathAtRuntime) {
            setServerPathAtRuntime = false;
            ReportDownloadFailed();
        }
        co_return;
    }
    const auto request = web->Get(assetsPathXML, engine::WebRequestOptions::Text());
    // Waits in this file are frame loops, not condition waits: g++ 12 destroys a co_await operand
    // that holds captured handles twice, which frees the request under the routine.
    while (!request->isDone()) co_await engine::NextFrame{};
    // A failed request is shown as a missing connection, whereas a file that arrives but cannot be
    // used is shown as a failed download.
    if (request->isError()) {
        Log::Warning("The content's path file could not be read: " + request->error());
        if (setServerPathAtRuntime) {
            setServerPathAtRuntime = false;
            ReportNoInternet();
        }
        co_return;
    }
    std::string why;
    const auto base = ContentServices::BaseFromPathFile(request->text(), assetsPathXML, &why);
    if (!base) {
        Log::Warning("The content's path file is not used: " + why +
                     (setServerPathAtRuntime ? std::string("; ") + kCheckWaitsText + ", which fails" : ""));
        if (setServerPathAtRuntime) {
            setServerPathAtRuntime = false;
            ReportDownloadFailed();
        }
        co_return;
    }
    // The first folder found is kept for later reads. The parts are joined as they are, so the
    // base has to end with its own slash.
    if (serverPath.empty()) serverPath = *base + "Android/" + GlobalVariables::state.platform.applicationID + "/";
    // The waiting flag is still set here on purpose: the versions routine clears it and runs the
    // check again.
    StartNamed("LoadLevelsAndVersions", versionsRoutine_);
}

// Fills the version table and the game version, then resumes a level check that waited for them.
// It needs serverPath, so it runs after the path file has been read.
engine::Routine AssetBundleManager::LoadLevelsAndVersions() {
    engine::WebClient* web = Web();
    if (!web || serverPath.empty()) {
        if (setServerPathAtRuntime) {
            setServerPathAtRuntime = false;
            ReportDownloadFailed();
        }
        co_return;
    }
    const auto request = web->Get(serverPath + kVersionsFile, engine::WebRequestOptions::Text());
    while (!request->isDone()) co_await engine::NextFrame{};

    int gameVersion = 0;
    bool unreadable = false;
    if (request->isError()) {
        Log::Warning("The versions file could not be read: " + request->error());
    } else {
        std::string problem;
        const auto document = engine::XmlDocument::Parse(request->text(), &problem);
        if (document) {
            const engine::XmlNode root = document->Root();
            // Entries are gathered aside and moved over only when the whole file is good. A bad
            // third entry therefore leaves the old table complete instead of mixed with two new
            // rows.
            std::map<std::string, int> table;
            const auto children = root.Children();
            for (const engine::XmlNode& level : root.Children("Level")) {
                const auto name = level.Attribute("name");
                const auto version = level.Attribute("version");
                const auto number = version ? engine::ParseInt(*version) : std::nullopt;
                if (!name || name->empty() || !number) {
                    problem = "a Level without a name or a whole-number version";
                    break;
                }
                // emplace does not overwrite, and its false result reveals a repeated name. The
                // file is then refused, as nothing tells which of the two versions counts.
                if (!table.emplace(*name, *number).second) {
                    problem = "the bundle " + *name + " is listed twice";
                    break;
                }
            }
            const auto versionText = root.Attribute("GameVersion");
            const auto parsedVersion = versionText ? engine::ParseInt(*versionText) : std::nullopt;
            // The first problem found is the one that gets logged, so this test does not replace
            // an earlier one.
            if (problem.empty() && !parsedVersion) problem = "no whole-number GameVersion";
            if (problem.empty()) {
                // A file without entries says nothing about the bundles: the table stands.
                if (!children.empty()) levelsAndVersions = std::move(table);
                gameVersion = *parsedVersion;
            }
        }
        if (!problem.empty()) {
            unreadable = true;
            Log::Warning("The versions file is unreadable (" + problem + "); the versions stay as they were");
        }
    }
    // Written after a failure too, as 0, which lets OnApplicationPause start the read again.
    GlobalVariables::state.platform.gameVersionFromXML = gameVersion;

    // Only a file that arrived unreadable fails the waiting check. After a request error the check
    // goes on below with the versions already known, or with version 1 for a bundle nobody has
    // recorded.
    if (unreadable && setServerPathAtRuntime) {
        setServerPathAtRuntime = false;
        ReportDownloadFailed();
        co_return;
    }
    if (serverPath.empty()) {
        setServerPathAtRuntime = false;
    } else if (setServerPathAtRuntime) {
        setServerPathAtRuntime = false;
        // The second pass finds serverPath filled, so it goes on to the download and does not wait
        // for the files again.
        AssetBundleDownloadSceneCheck();
    }
}

// ---- The level check.

void AssetBundleManager::AssetBundleDownloadSceneCheck() {
    using G = GlobalVariables;
    if (G::state.selection.locationIndex == 0) {
        // A story chose the picture: the last location it picked.
        auto chosen = G::state.story.storyLocations.empty() ? std::nullopt : engine::ParseInt(G::state.story.storyLocations.back());
        // Text that is not a number already gave an empty result above; this catches numbers
        // outside 1 to maxLocation. Both end with the selection left at 0.
        if (chosen && (*chosen < 1 || *chosen > maxLocation)) {
            Log::Warning("The stored story location " + G::state.story.storyLocations.back() + " is no location");
            chosen.reset();
        }
        if (chosen)
            G::state.selection.locationIndex = *chosen;
        else
            Log::Warning("Location 0 without a story location to stand for it");
    }
    const int location = G::state.selection.locationIndex;

    // Locations below the minimum come without a bundle, so their level starts without cache or
    // network.
    if (location < minNumberForAssetBundles) {
        HandOver();
    } else {
        const std::string name = BundleName(location);
        const int version = CurrentVersion(name, location);
        engine::BundleCache* cache = Cache();
        // Without a base address only what the cache already holds can be had; anything else
        // waits for the path file.
        const bool haveAddress = !serverPath.empty() || !linkForLevelDownloading.empty();
        // The exact version has to be there: with 3 wanted, a cached version 2 is not held.
        const bool held = cache && cache->IsCached(name, version);
        // Offline with an empty table, a location stored at version 2 is asked for at 2. If the
        // cache holds that, the level starts without any address; if it does not, and no address
        // is known, the check waits for the path file.
        if ((!serverPath.empty() || StoredVersion(location)) && (haveAddress || held)) {
            StartDownloadScene(name, version);
        } else {
            // Set before the start, because LoadAssetsPathXML can reach its end without a single
            // wait and would then find no check to answer.
            setServerPathAtRuntime = true;
            if (Web()) {
                StartNamed("LoadAssetsPathXML", pathFileRoutine_);
            } else {
                setServerPathAtRuntime = false;
                Log::Warning("No web client to read the content's path file");
                ReportDownloadFailed();
            }
        }
    }

    // From here on -1 means that nothing is to be fetched ahead. This part runs whatever the
    // branches above decided, so a background fetch can run beside a visible download.
    int next = -1;
    if (PlayerPrefs::HasKey(prefs::kLastDownloadedAssetBundle)) {
        const int candidate = PlayerPrefs::GetInt(prefs::kLastDownloadedAssetBundle) + 1;
        // With 10 table entries, a mark of 5 gives location 6, while a mark of 9 gives candidate
        // 10 and so -1.
        next = candidate < static_cast<int>(levelsAndVersions.size()) ? candidate : -1;
    } else {
        PlayerPrefs::SetInt(prefs::kLastDownloadedAssetBundle, 3);
        PlayerPrefs::Save();
        next = 4;
    }
    G::state.selection.assetBundleToDownloadIndex = next;
    // The background fetch starts from the main menu alone, and only for a location with no
    // recorded version.
    if (LoadedScreen() == Screen::MainMenu && next != -1 && !StoredVersion(next)) {
        const std::string nextName = BundleName(next);
        const auto it = levelsAndVersions.find(nextName);
        DownloadLevelInAdvance(nextName, it != levelsAndVersions.end() ? it->second : 1);
    }
}

void AssetBundleManager::StartDownloadScene(const std::string& sceneToDownload, int versionToCheck) {
    // A second request is dropped, not queued. The running routine reads BundleURL and
    // sceneNameToLoad after its waits, so they must not change under it.
    if (visibleRunning_) {
        Log::Warning("A level's content is already on its way; " + sceneToDownload + " is not asked for again");
        return;
    }
    FixDownloadLink();
    BundleURL = linkForLevelDownloading + sceneToDownload;
    sceneNameToLoad = sceneToDownload;
    // The location is fixed now and handed to the routine, so the version is recorded for the
    // right bundle even if the selection changes during the download. A name that is not a
    // location's bundle counts as the selected location.
    const int location = LocationOf(sceneToDownload).value_or(GlobalVariables::state.selection.locationIndex);
    StartCoroutine(DownloadAndCache(versionToCheck, location));
}

// Runs in a fixed order: wait for the cache, release the last level's bundle, probe the network if
// needed, request, check the picture, record the version, hand over. A failure ends the routine
// after the player has been told, and the guard lets the next request in.
engine::Routine AssetBundleManager::DownloadAndCache(int version, int location) {
    FlagGuard running(visibleRunning_);
    downloadingProgress = 0;
    // Cleared for this run, so a failure before the probe does not try to close a download pop-up
    // that this run never opened.
    downloadPopUpShown_ = false;
    engine::BundleCache* cache = Cache();
    if (!cache) {
        Log::Warning("No bundle cache: " + sceneNameToLoad + " cannot be loaded");
        ReportDownloadFailed();
        co_return;
    }
    while (!cache->IsReady()) co_await engine::NextFrame{};
    if (loadedAssetBundle) {
        loadedAssetBundle->Unload(true);
        loadedAssetBundle.reset();
    }

    // Asked again although the level check asked already, because the cache may not have been
    // ready then.
    const bool held = cache->IsCached(sceneNameToLoad, version);
    if (linkForLevelDownloading.empty() && !held) {
        Log::Warning("No address to download " + sceneNameToLoad + " from");
        ReportDownloadFailed();
        co_return;
    }
    // A bundle the cache already holds at this version needs no network, whatever the stored
    // mirror says; only a real download asks whether the network is there.
    const bool newDownload = StoredVersion(location) != version && !held;
    // With version 3 wanted, 2 recorded and 3 not in the cache, this is a new download: it is
    // probed for and gets the pop-up and the bar.
    if (newDownload) {
        co_await CheckInternetConnection();
        // The probe has told the screen; nothing is asked for without a connection.
        if (!hasConnection) co_return;
    }

    // The clock starts after the probe, so a slow probe does not count towards the stall limit.
    const double started = engine::Time::realtimeSinceStartup();
    loader = cache->Request(BundleURL, version);
    // The loop polls its own copy of the handle, which stays valid when the member is reset.
    const auto request = loader;
    while (!request->IsDone()) {
        downloadingProgress = request->Progress();
        // progressBar is set by the probe. Without a probe in this run it may still be the one of
        // an earlier run, hence the test of newDownload.
        if (newDownload && progressBar) progressBar->SetFillAmount(downloadingProgress);
        // Measures the time since the request, not since the last progress. Once past
        // kStallProgress a download is not given up here, however slow it is.
        if (engine::Time::realtimeSinceStartup() - started > kStallSeconds && downloadingProgress < kStallProgress) {
            Log::Warning("The download of " + sceneNameToLoad + " is stuck below 10 %; given up");
            cache->Cancel(request);
            loader.reset();
            ReportDownloadFailed();
            co_return;
        }
        co_await engine::NextFrame{};
    }

    const std::shared_ptr<engine::AssetBundle> bundle = request->Bundle();
    if (request->IsError() || !bundle) {
        Log::Warning("The content of " + sceneNameToLoad + " could not be had: " +
                     (request->IsError() ? request->Error() : "no bundle"));
        loader.reset();
        ReportDownloadFailed();
        co_return;
    }
    bool broken = false;
    // Judged against the mode selected now: a picture without hidden objects passes for mode 8 or
    // 9 and fails for a searching one.
    if (const auto problem = PictureProblem(*bundle, GlobalVariables::state.selection.gameMode, &broken)) {
        Log::Warning("The content of " + sceneNameToLoad + " cannot be played: " + *problem);
        // A broken picture goes, to be fetched again; a sound one that cannot serve this mode
        // stays for the modes it can serve.
        if (broken)
            DropBroken(*cache, bundle, location, *problem);
        else
            bundle->Unload(true);
        loader.reset();
        ReportDownloadFailed();
        co_return;
    }
    // The loop ends before it can show the last step, so the bar is filled here.
    if (newDownload && progressBar) progressBar->SetFillAmount(1);

    loadedAssetBundle = bundle;
    // Recorded only after the picture has passed its check, so a stored version stands for a
    // bundle that could be read.
    PlayerPrefs::SetInt(VersionKey(location), version);
    PlayerPrefs::Save();
    GlobalVariables::state.selection.sceneToLoad = kLevelScene;
    // The mark moves forward only. At 6, location 9 raises it to 9, while location 4 leaves it
    // alone.
    if (PlayerPrefs::GetInt(prefs::kLastDownloadedAssetBundle) < location) {
        GlobalVariables::state.selection.assetBundleToDownloadIndex = location;
        PlayerPrefs::SetInt(prefs::kLastDownloadedAssetBundle, location);
    }
    // Comes after the bundle, its version and the scene name are in place, since the level may
    // start from here.
    HandOver();
    loader.reset();
}

void AssetBundleManager::DownloadLevelInAdvance(const std::string& sceneToDownload, int versionToCheck) {
    // Any recorded version stops the fetch, even an older one; an update is left to that
    // location's own level check.
    if (PlayerPrefs::HasKey(prefs::DownloadedKey(sceneToDownload))) return;
    if (loaderDownloadOnly) {
        // One fetch at a time, each recording what it fetched; this one is tried by a later check.
        Log::Info("A background fetch runs already; " + sceneToDownload + " waits for a later check");
        return;
    }
    FixDownloadLink();
    if (linkForLevelDownloading.empty()) {
        Log::Info("No content address yet; " + sceneToDownload + " is not fetched in the background");
        return;
    }
    const auto location = LocationOf(sceneToDownload);
    if (!location) {
        Log::Warning("\"" + sceneToDownload + "\" is not a location's bundle; not fetched");
        return;
    }
    BundleURLinAdvance = linkForLevelDownloading + sceneToDownload;
    // The address is passed by value, so a later change of BundleURLinAdvance does not reach a
    // fetch that is running.
    StartCoroutine(DownloadOnly(versionToCheck, *location, BundleURLinAdvance));
}

// The quiet counterpart of DownloadAndCache: no probe, no pop-up and no hand-over. Its failures
// are logged without telling the player, and a version that was not recorded leaves the location
// open for a later try.
engine::Routine AssetBundleManager::DownloadOnly(int version, int location, std::string url) {
    engine::BundleCache* cache = Cache();
    if (!cache) co_return;
    downloadingProgress = 0;
    const double started = engine::Time::realtimeSinceStartup();
    loaderDownloadOnly = cache->Request(url, version);
    const auto request = loaderDownloadOnly;
    while (true) {
        if (request->IsDone()) {
            // Only the picture's own soundness counts here: the mode is not known until its level starts.
            const auto problem =
                !request->IsError() && request->Bundle() ? PictureProblem(*request->Bundle(), std::nullopt) : std::nullopt;
            if (problem) {
                Log::Info("Background fetch of " + url + " cannot be played: " + *problem);
                DropBroken(*cache, request->Bundle(), location, *problem);
            } else if (!request->IsError() && request->Bundle()) {
                assetBundleDownloadOnly = request->Bundle();
                PlayerPrefs::SetInt(VersionKey(location), version);
                // A fetch that ends after a visible download of a later location has moved the
                // mark on must not move it back, or the next fetches would repeat old ones.
                if (PlayerPrefs::GetInt(prefs::kLastDownloadedAssetBundle) < location) PlayerPrefs::SetInt(prefs::kLastDownloadedAssetBundle, location);
                PlayerPrefs::Save();
                // The location is no longer waiting to be fetched. An index that has since moved
                // on to another location is left alone.
                if (GlobalVariables::state.selection.assetBundleToDownloadIndex == location) GlobalVariables::state.selection.assetBundleToDownloadIndex = -1;
                // The cache keeps it; nothing of it is needed until its level starts.
                assetBundleDownloadOnly->Unload(true);
                assetBundleDownloadOnly.reset();
            } else {
                Log::Info("Background fetch of " + url + " failed: " + request->Error());
            }
            break;
        }
        const float progress = request->Progress();
        downloadingProgress = progress;
        // Tests the local value, because downloadingProgress is written by the visible download as
        // well.
        if (engine::Time::realtimeSinceStartup() - started > kStallSeconds && progress < kStallProgress) {
            Log::Info("Background fetch of " + url + " is stuck; given up for now");
            cache->Cancel(request);
            break;
        }
        co_await engine::NextFrame{};
    }
    // Frees the slot that DownloadLevelInAdvance tests. Success, failure and stall all pass here;
    // left set, the slot would hold back every later fetch.
    if (loaderDownloadOnly == request) loaderDownloadOnly.reset();
}

// ---- The probe.

engine::Routine AssetBundleManager::CheckInternetConnection() {
    ContentServices* services = ContentServices::Current();
    engine::WebClient* web = Web();
    // The services are null only when web is null too, so the first test protects the second.
    if (!web || services->connectivityProbeUrl.empty()) {
        Log::Warning("No connectivity probe; the network is taken as missing");
        hasConnection = false;
    } else {
        const auto request = web->Get(services->connectivityProbeUrl, engine::WebRequestOptions::Text());
        while (!request->isDone()) co_await engine::NextFrame{};
        // Any request error counts as no connection; the text that comes back is not looked at.
        hasConnection = !request->isError();
        if (!hasConnection) Log::Info("No connection: " + request->error());
    }

    switch (LoadedScreen()) {
        case Screen::MainMenu: {
            LevelSelectControler* registry = LevelSelectControler::Instance();
            progressBar = registry ? registry->downloadProgressBarImage : nullptr;
            if (!hasConnection) {
                ReportNoInternet();
            } else if (registry && registry->menuManager) {
                // Emptied before the pop-up opens, so it does not show the fill of the last
                // download.
                if (progressBar) progressBar->SetFillAmount(0);
                downloadPopUpShown_ = registry->menuManager->ShowPopUpMenu(registry->downloadingPopup.get());
                // Refused (another pop-up is closing): the download goes on without its bar.
                if (!downloadPopUpShown_) Log::Info("The download pop-up could not open; downloading without it");
            }
            break;
        }
        case Screen::Level: {
            LevelControler* registry = LevelControler::Instance();
            progressBar = registry ? registry->downloadProgressBarImage : nullptr;
            LevelPlayController* play = LevelPlayController::gameplayManager.get();
            if (!hasConnection) {
                if (play) play->BackToMainMenu();
            } else if (registry && play && play->menuManager) {
                if (progressBar) progressBar->SetFillAmount(0);
                downloadPopUpShown_ = play->menuManager->ShowPopUpMenu(registry->downloadingPopup.get());
            }
            break;
        }
        case Screen::Other:
            // With no bar to fill, the download loop passes over its drawing.
            progressBar = nullptr;
            break;
    }
}

// ---- Outcomes.

void AssetBundleManager::HandOver() {
    switch (LoadedScreen()) {
        case Screen::MainMenu:
            if (MainMenuController* menu = MainMenuController::levelSelectManager.get()) {
                // Hosted by this object, which survives the scene change, and not by the menu,
                // which goes with its scene.
                StartCoroutine(menu->LoadLevelAfterDelay(2));
            } else {
                Log::Warning("The main menu has no controller to start the level; the menu stays usable");
                if (LevelSelectControler* registry = LevelSelectControler::Instance())
                    if (registry->clickBlocker) registry->clickBlocker->SetActive(false);
            }
            break;
        case Screen::Level:
            if (LevelPlayController* play = LevelPlayController::gameplayManager.get())
                play->ReplayLevel();
            else
                Log::Warning("The level scene has no play controller to replay the level");
            break;
        case Screen::Other:
            break;
    }
}

// The texts are set before the pop-up opens. The click blocker is lifted even when the pop-up is
// refused, or the menu would stay locked.
void AssetBundleManager::ReportNoInternet() {
    switch (LoadedScreen()) {
        case Screen::MainMenu: {
            LevelSelectControler* registry = LevelSelectControler::Instance();
            if (!registry) break;
            SetLabel(registry->noInternetConnectionText, LanguageManager::texts.noInternetConnection);
            SetLabel(registry->pleaseTurnOnInternetConnectionText, LanguageManager::texts.pleaseTurnOnInternetConnection);
            if (registry->menuManager && !registry->menuManager->ShowPopUpMenu(registry->noConnectionPopup.get()))
                Log::Info("The no-connection pop-up could not open");
            if (registry->clickBlocker) registry->clickBlocker->SetActive(false);
            break;
        }
        case Screen::Level:
            if (LevelPlayController* play = LevelPlayController::gameplayManager.get()) play->BackToMainMenu();
            break;
        case Screen::Other:
            break;
    }
}

// The report may have to wait for a pop-up to close, so it runs as its own routine and the caller
// can end at once.
void AssetBundleManager::ReportDownloadFailed() { StartCoroutine(ReportDownloadFailure()); }

engine::Routine AssetBundleManager::ReportDownloadFailure() {
    // Taken and cleared before the first wait, so a second report does not close the same pop-up
    // again.
    const bool popUpShown = downloadPopUpShown_;
    downloadPopUpShown_ = false;
    switch (LoadedScreen()) {
        case Screen::MainMenu: {
            LevelSelectControler* registry = LevelSelectControler::Instance();
            if (!registry) co_return;
            if (popUpShown && registry->menuManager) {
                // Held as a Ref and tested on every frame, because the menu can be unloaded during
                // the wait.
                const engine::Ref<MenuManager> manager = registry->menuManager;
                manager->ClosePopUpMenu(registry->downloadingPopup.get());
                // The failure pop-up follows once the download pop-up has finished closing.
                while (manager && manager->popupOpened) co_await engine::NextFrame{};
                // Looked up again after the wait: the old pointer may belong to a scene that is
                // gone.
                registry = LevelSelectControler::Instance();
                if (!registry || LoadedScreen() != Screen::MainMenu) co_return;
            }
            SetLabel(registry->noConnectionHeaderText, LanguageManager::texts.connectionProblems);
            SetLabel(registry->noConnectionText, LanguageManager::texts.ThereWasAnError);
            if (registry->menuManager && !registry->menuManager->ShowPopUpMenu(registry->noConnectionPopup.get()))
                Log::Info("The download-failure pop-up could not open");
            if (registry->clickBlocker) registry->clickBlocker->SetActive(false);
            break;
        }
        case Screen::Level: {
            // With the pop-up open, it is closed and given kLevelLeaveDelay before the level is
            // left; without it the level is left at once.
            if (popUpShown) {
                LevelControler* registry = LevelControler::Instance();
                LevelPlayController* play = LevelPlayController::gameplayManager.get();
                if (registry && play && play->menuManager) play->menuManager->ClosePopUpMenu(registry->downloadingPopup.get());
                co_await engine::WaitForSeconds{kLevelLeaveDelay};
            }
            // Fetched only now, as the level may have ended during the delay.
            if (LevelPlayController* play = LevelPlayController::gameplayManager.get()) play->BackToMainMenu();
            break;
        }
        case Screen::Other:
            break;
    }
}

void AssetBundleManager::ClearAllCache() {
    // The loaded bundle is let go before the clean, which can be refused while the cache is in
    // use. After a refusal the stored versions and the mark stay, in step with what the cache
    // still holds.
    if (loadedAssetBundle) {
        loadedAssetBundle->Unload(true);
        loadedAssetBundle.reset();
    }
    engine::BundleCache* cache = Cache();
    if (cache && cache->ClearCache()) {
        // The mirror goes with what it mirrors, and the background fetches start over.
        ForgetStoredVersions();
        // With the mark gone, the next level check stores 3 again and goes on from location 4.
        PlayerPrefs::DeleteKey(prefs::kLastDownloadedAssetBundle);
        PlayerPrefs::Save();
        Log::Warning("Successfully cleaned all caches.");
    } else {
        Log::Warning("Cache was in use.");
    }
}

}  // namespace game
