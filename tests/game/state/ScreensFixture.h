/*
 * Builds a small four-scene copy of the game around real engine objects and fake outside services,
 * so that tests can drive start-up, menus, content downloads and ads frame by frame. SetUp
 * prepares the audio, the preferences and a private folder, but no engine runs until a test calls
 * Start, which wires the web client, bundle cache and plug-in to a new world and enters "Splash".
 * From there Go changes scene, Frames and Seconds advance time, and the lookups read the result
 * from the live singletons. The preferences, cache folder and scripted server sit outside the
 * world, so a second Start in one test behaves like a relaunch, while WipeDevice clears them for a
 * new device.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/WebBundleDownloader.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/menu/LevelSelectManager.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/ContentServices.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelPlayController.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/LoadingControler.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "platform/headless/web/FakeWebClient.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/archive/ZipBundlePacker.h"
#include "tests/support/TestWorld.h"

namespace screens_state_tests {

// The level scene's play controller as far as the ads and the content touch it.
class FakePlay : public game::LevelPlayController {
public:
    void ReplayLevel() override { ++replays; }
    void BackToMainMenu() override { ++backs; }
    int replays = 0;
    int backs = 0;

protected:
    // The base Awake is not called here. Setting the static pointer is what lets play() find this
    // object and cast it back to FakePlay.
    void Awake() override { gameplayManager = this; }
};

// The level list's native-ad cell, answering "LoadAd" by name.
class NativeAdCell : public engine::Component {
public:
    // Declares the StaticTable that is defined just below the class, which is where LoadAd becomes
    // reachable by its name.
    ENGINE_CLASS_TABLE()
    void LoadAd() { ++loads; }
    int loads = 0;
};

// Defined outside the class in a header, so it must be inline: several test files may include it.
// The table is built once, on the first call, and extends the Component table so that the
// inherited entries stay available.
inline const engine::ClassTable& NativeAdCell::StaticTable() {
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable()).Method("LoadAd", &NativeAdCell::LoadAd);
    return table;
}

// The game's four scenes, small: "Splash" (0) with the persistent services (sound with silent
// sources, content, ads and the loading cover), "MainMenu" (1) with its registry, controller,
// pop-ups and curtain, "LoadingScene" (2) and "Level" (3) with its registry and a fake play.
// The content runs on a fake web client and a real bundle cache in a temporary folder, both
// polled at the start of each frame as the host does; the plug-in is a recording one.
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr const char* kContentBase = "https://content.test/seekscape/";
    static constexpr const char* kPathFile = "https://content.test/seekscape/AssetbundlesPath.xml";
    static constexpr const char* kProbe = "https://probe.test/";
    // The last folder equals the applicationID that Start sets, and the beginning repeats
    // kContentBase. Change these together, or the scripted addresses stop matching each other.
    static constexpr const char* kBundleFolder = "https://content.test/seekscape/Android/com.kestrova.seekscape/";

    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates tests inside one process. Process 4242 gets "seekscape-screens-4242-0" for its
        // first test and "seekscape-screens-4242-1" for the next, so no test finds another's
        // cached bundles.
        root_ = std::filesystem::temp_directory_path() /
                ("seekscape-screens-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        // The backend is registered by address and belongs to this fixture, so TearDown has to
        // unregister it before the fixture goes away.
        engine::AudioBackend::SetCurrent(&audio);
        auto store = std::make_unique<engine::MemoryPreferences>();
        prefs_ = store.get();
        engine::PlayerPrefs::Install(std::move(store));
        // The start-up's clean has been made in an earlier run, unless a test says otherwise.
        engine::PlayerPrefs::SetInt("CacheCleared", 1);
        // The addresses are set here and not in Start, so a test can replace them before its first
        // Start and keep its own values across restarts.
        services.assetsPathXML = kPathFile;
        services.connectivityProbeUrl = kProbe;
    }

    void TearDown() override {
        // The world must go first, while the audio backend and the preference store it was using
        // are still installed.
        Stop();
        // A fresh, empty store replaces the one this test wrote to, so its keys cannot leak into
        // the next test.
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        engine::AudioBackend::SetCurrent(nullptr);
        std::error_code ignored;
        // The error code overload reports a failed removal through its argument instead of
        // throwing, so a leftover file does not fail the test.
        std::filesystem::remove_all(root_, ignored);
    }

    // ---- Content on the fake server.
    static engine::FakeWebResponse Ok(std::string body, int frames = 0, std::vector<float> steps = {}) {
        // With the defaults the reply has no waiting frames and no scripted progress. Pass frames
        // to keep a request pending while a test looks at the screen, and steps to feed a progress
        // bar.
        engine::FakeWebResponse r;
        r.body = std::move(body);
        r.framesBeforeDone = frames;
        r.progressSteps = std::move(steps);
        return r;
    }
    // Sets an error text and leaves the status alone, whereas Http sets a status and leaves the
    // error alone. Tests can thus tell a request that failed from one that the server answered
    // with a refusal.
    static engine::FakeWebResponse Fails(std::string error, int frames = 0) {
        engine::FakeWebResponse r;
        r.error = std::move(error);
        r.framesBeforeDone = frames;
        return r;
    }
    static engine::FakeWebResponse Http(long status, int frames = 0) {
        engine::FakeWebResponse r;
        r.status = status;
        r.framesBeforeDone = frames;
        return r;
    }
    // The base is pasted in unescaped, so it must be text that is valid inside XML. It should end
    // in a slash like kContentBase, since kBundleFolder continues directly after that slash.
    static std::string PathFileXml(const std::string& base = kContentBase) {
        return "<?xml version=\"1.0\"?><assetbundles><path>" + base + "</path></assetbundles>";
    }
    // Each pair is a location and its version: {4, 1} adds a Level element named "Level4" with
    // version "1". The names match the last part of BundleUrl. An empty list gives a levels
    // element with no children.
    static std::string VersionsXml(const std::vector<std::pair<int, int>>& locations, int gameVersion = 7) {
        std::string xml = "<levels GameVersion=\"" + std::to_string(gameVersion) + "\">";
        for (const auto& [location, version] : locations)
            xml += "<Level name=\"Level" + std::to_string(location) + "\" version=\"" + std::to_string(version) + "\"/>";
        return xml + "</levels>";
    }
    // Packs a real archive, so the cache opens it as it would a downloaded one. It holds one
    // prefab, a SceneHolder with a child named after the tag, which lets a test see whose bundle
    // was loaded.
    static std::string Bundle(const std::string& tag = "picture") {
        std::string error;
        auto bytes = engine::ZipBundlePacker::Pack(
            {{"SceneHolder.prefab", "<prefab><object name=\"SceneHolder\"><object name=\"" + tag +
                                        "\"><component type=\"ObjectProperties\" objectName=\"" + tag +
                                        "\"/></object></object></prefab>"}},
            error);
        // EXPECT is used because ASSERT needs a function returning void. A failed pack is reported
        // here and the caller gets an empty body.
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or("");
    }
    static std::string BundleUrl(int location) { return std::string(kBundleFolder) + "Level" + std::to_string(location); }
    static std::string VersionsUrl() { return std::string(kBundleFolder) + "LevelsVersion.xml"; }

    // A server with the path file, the versions of locations 4 to 8 at version 1, the probe and
    // every bundle.
    void ServeEverything() {
        web.Script(kPathFile, Ok(PathFileXml()));
        web.Script(VersionsUrl(), Ok(VersionsXml({{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}})));
        web.Script(kProbe, Ok("ok"));
        // Locations 9 to 12 get a bundle although the versions file above does not list them.
        for (int n = 4; n <= 12; ++n) web.Script(BundleUrl(n), Ok(Bundle("Location" + std::to_string(n))));
    }

    // ---- Runs.
    // A fresh process: a new engine, cache object and statics; the preference store and the
    // cache folder stay, as on a phone between two starts.
    void Start() {
        // Ends the previous run first, so two engines never exist side by side and a test may call
        // Start repeatedly.
        Stop();
        // The reset has to come before the assignments below, which fill in values on the cleared
        // statics. beforeStart then runs last of these, so a test can override any of them.
        game::StateServices::ResetStatics();
        game::GlobalVariables::state.platform.applicationID = "com.kestrova.seekscape";
        game::GlobalVariables::state.configuration.coinsForWatchedVideo = 20;
        game::GlobalVariables::state.selection.assetBundleToDownloadIndex = -1;
        if (beforeStart) beforeStart();
        world_ = std::make_unique<testing_support::TestWorld>();
        // Expected errors belong to a world, and this one is new, so those a test announced
        // earlier are handed over again before any scene loads.
        for (const auto& e : expectedErrors_) world_->ExpectError(e);
        // The clock holds a plain pointer to this engine, so it must be set again for each new
        // world. Following the engine's time lets Seconds move the web client's time too, without
        // real waiting.
        web.SetClock([engine = &world_->engine()] { return engine->time().realtimeSinceStartup; });
        // The object is new but the folder is the same for the whole test, so bundles stored
        // before a restart are still on disk. The downloader is bound to the client chosen at this
        // moment, so a test that swaps the client must do it before Start.
        cache_ = std::make_unique<engine::BundleCache>(root_ / "cache", std::make_shared<engine::ZipBundleArchiveOpener>(),
                                                       engine::WebBundleDownloader::For(*client));
        services.web = client;
        services.cache = cache_.get();
        // The services are installed by address after web and cache are filled in, and before any
        // scene is loaded, so the content manager in "Splash" finds them complete.
        game::ContentServices::Install(&services);
        // The client is polled before the cache, whose downloads run on that client, so a reply
        // that finishes now can be picked up by the cache in the same frame. The callback reads
        // both through the fixture, so the cache must live as long as the world.
        world_->engine().AddFrameCallback(engine::FramePhase::BeginFrame, [this] {
            client->Poll();
            cache_->Poll();
        });
        // The plug-in needs the engine, so it is made after the world, yet it must be installed
        // before "Splash" builds the ad bridge.
        plugin_ = std::make_unique<engine::RecordingPlugin>(world_->engine());
        engine::PluginBridge::Install(plugin_.get());
        world_->AddScene("Splash", [this](engine::Scene& s) { BuildSplash(s); });
        world_->AddScene("MainMenu", [this](engine::Scene& s) { BuildMenu(s); });
        world_->AddScene("LoadingScene", [](engine::Scene& s) { s.CreateObject("LoadingScreen"); });
        world_->AddScene("Level", [this](engine::Scene& s) { BuildLevel(s); });
        world_->LoadScene("Splash");
        // One frame is stepped, so when Start returns "Splash" has already been running and its
        // services can be used.
        world_->Step();
    }
    // Takes a run apart in dependency order. The bridge is emptied before the plug-in dies, and
    // the world goes before the cache because its frame callback polls that cache. The statics are
    // reset last, once no component is left to use them. It may be called when nothing is running,
    // as the first Start does.
    void Stop() {
        engine::PluginBridge::Install(nullptr);
        world_.reset();
        plugin_.reset();
        game::ContentServices::Install(nullptr);
        cache_.reset();
        game::StateServices::ResetStatics();
    }
    // A new device: no stored keys (but the one-time clean done), an empty cache folder.
    void WipeDevice() {
        // The cache object must be gone before its folder is deleted underneath it. Nothing is
        // started again here: the test calls Start when it is ready.
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(root_ / "cache", ignored);
        engine::PlayerPrefs::DeleteAll();
        // DeleteAll also removed the mark that SetUp stored, so it is put back.
        engine::PlayerPrefs::SetInt("CacheCleared", 1);
        // The server loses its replies too, so a test has to script them again, for example with
        // ServeEverything, before the next Start.
        web.ClearScripts();
        // The client's list of requests is not emptied, so its present length is remembered
        // instead. After 5 requests the mark is 5, and Requests begins counting at index 5.
        requestMark_ = web.requestedUrls().size();
    }
    // The text is stored for worlds made later and also passed to the running one, if there is
    // one. It can therefore be called before or after Start.
    void ExpectError(std::string text) {
        expectedErrors_.push_back(text);
        if (world_) world_->ExpectError(std::move(text));
    }
    // Loads a scene and lets it settle (its menus open, its pop-ups close).
    void Go(const std::string& scene) {
        world_->LoadScene(scene);
        world_->StepFrames(3);
    }
    // The menu is reached through "Splash" and not directly, because the persistent services that
    // content() needs are created there.
    void StartAtMenu() {
        Start();
        Go("MainMenu");
    }
    void Frames(int n) { world_->StepFrames(n); }
    void Seconds(double s) { world_->StepSeconds(s); }

    // The map's level launch: the selection, the click blocker, the scene to load, the check.
    void LaunchLocation(int location) {
        game::GlobalVariables::state.selection.locationIndex = location;
        game::GlobalVariables::state.selection.sceneToLoad = "Level";
        // The selection registry exists in "MainMenu" but not in "Level", so the blocker is
        // skipped when there is none and the launch can be made from either scene.
        if (auto* menu = game::LevelSelectControler::Instance()) menu->clickBlocker->SetActive(true);
        content().AssetBundleDownloadSceneCheck();
    }

    // ---- Builders.
    static engine::ControllerRef MenuController() {
        // Built once and shared by the menus of each scene. An Animator using it starts in Closed
        // and moves between the two states as IsOpen changes.
        static const engine::ControllerRef controller = engine::AnimatorController::Build()
                                                            .Bool("IsOpen")
                                                            .State("Closed")
                                                            .State("Open")
                                                            .Default("Closed")
                                                            .Transition("Closed", "Open")
                                                            .When("IsOpen", true)
                                                            .Transition("Open", "Closed")
                                                            .When("IsOpen", false)
                                                            .Done();
        return controller;
    }
    // The states have no transitions, so a requested state is entered by being played by name.
    // {"+Coins"} gives two states, Idle and "+Coins", with Idle as the start.
    static engine::ControllerRef StatesController(const std::vector<std::string>& states) {
        auto build = engine::AnimatorController::Build();
        build.State("Idle");
        for (const auto& s : states) build.State(s);
        return build.Default("Idle").Done();
    }
    static engine::GameObject* AddMenu(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* o = parent->CreateChild<engine::RectTransform>(name);
        // The Animator goes on before the Menu, so it is already there when the Menu is attached.
        o->AddComponent<engine::Animator>(MenuController());
        o->AddComponent<game::Menu>();
        return o;
    }
    static engine::Text* Label(engine::GameObject* parent, const std::string& name) {
        return parent->CreateChild<engine::RectTransform>(name)->AddComponent<engine::Text>();
    }
    // A holder whose first child plays "+Coins".
    static engine::GameObject* CoinsHolder(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* holder = parent->CreateChild<engine::RectTransform>(name);
        // Made before the callers add their "Number" label to the holder, so that it stays the
        // first child.
        holder->CreateChild<engine::RectTransform>("AnimationHolder")
            ->AddComponent<engine::Animator>(StatesController({"+Coins"}));
        return holder;
    }

    // Two effects and one looping track of each kind are enough for these screens, and the
    // manager's other sources are left unset. Use SoundFixture when a test needs the full set.
    void BuildSplash(engine::Scene& s) {
        engine::GameObject* soundObject = s.CreateObject("SoundManager");
        auto* sound = soundObject->AddComponent<game::SoundManager>();
        sound->soundAddCoins = Source(*soundObject, "AddCoins", 1, false);
        sound->soundButtonClick = Source(*soundObject, "Click", 1, false);
        sound->menuMusic.emplace_back(Source(*soundObject, "Menu1", 60, true));
        sound->gameplayMusic.emplace_back(Source(*soundObject, "Gameplay1", 90, true));
        game::StateServices::AddContentManager(s);
        game::StateServices::AddAdBridge(s);
        game::StateServices::AddLoadingCover(s);
    }
    // Each source sits on its own child object named after the clip. The clip comes from the
    // fixture's own backend, not from a file.
    engine::AudioSource* Source(engine::GameObject& parent, const std::string& clip, double seconds, bool loop) {
        auto* source = parent.CreateChild(clip)->AddComponent<engine::AudioSource>();
        source->SetClip(audio.MakeClip(clip, seconds));
        source->SetLoop(loop);
        return source;
    }

    void BuildMenu(engine::Scene& s) {
        engine::GameObject* cameraObject = s.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>();
        engine::GameObject* canvas = s.CreateObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* manager = canvas->AddComponent<game::MenuManager>();
        engine::GameObject* start = AddMenu(canvas, "MainMenu");
        engine::GameObject* map = AddMenu(canvas, "LevelSelect");
        engine::GameObject* popUps = canvas->CreateChild<engine::RectTransform>("PopUps");
        engine::GameObject* download = AddMenu(popUps, "DownloadProgressBar");
        engine::GameObject* noConnection = AddMenu(popUps, "NoConnection");
        engine::GameObject* watch = AddMenu(popUps, "WatchVideo");
        engine::GameObject* notAvailable = AddMenu(popUps, "VideoNotAvailable");
        engine::GameObject* other = AddMenu(popUps, "Other");
        engine::GameObject* curtain = canvas->CreateChild<engine::RectTransform>("LoadingHolder");
        curtain->AddComponent<game::LoadingControler>();
        engine::GameObject* blocker = canvas->CreateChild<engine::RectTransform>("ClickBlocker");
        engine::GameObject* plusCoins = CoinsHolder(canvas, "PlusCoinsHolder");
        engine::GameObject* nativeAd = canvas->CreateChild<engine::RectTransform>("NativeAdHolder");
        // Holder and child share one name and the cell is on the child, so a lookup has to go down
        // both levels to reach it.
        nativeAd->CreateChild<engine::RectTransform>("NativeAdHolder")->AddComponent<NativeAdCell>();
        manager->currentMenu = start->GetComponent<game::Menu>();
        // The start menu is left out because it is the current one. The "PopUps" parent is left
        // out as well, since switching it off would hide every pop-up below it. A new pop-up has
        // to be added to this list to begin like the others.
        manager->disabledObjects = {map, download, noConnection, watch, notAvailable, other, curtain, blocker, plusCoins};

        // The registry comes after the objects because its fields point at them. Tests and game
        // code then reach the menu's parts through these fields instead of searching the scene.
        auto* registry = s.CreateObject("LevelSelectControler")->AddComponent<game::LevelSelectControler>();
        registry->menuManager = manager;
        registry->levelSelectMenu = map;
        registry->loadingHolder = curtain;
        registry->clickBlocker = blocker;
        registry->downloadingPopup = download;
        // The pop-up's own object carries the Image, so the progress is read from the pop-up
        // itself and not from a child.
        registry->downloadProgressBarImage = download->AddComponent<engine::Image>();
        registry->noConnectionPopup = noConnection;
        registry->noInternetConnectionText = Label(noConnection, "NoInternet");
        registry->pleaseTurnOnInternetConnectionText = Label(noConnection, "TurnOn");
        registry->noConnectionHeaderText = Label(noConnection, "Header");
        registry->noConnectionText = Label(noConnection, "Text");
        registry->watchVideoPopup = watch;
        registry->videoNotAvailablePopup = notAvailable;
        registry->coinsNumber = Label(canvas, "CoinsNumber");
        registry->plusCoinsHolder = plusCoins;
        registry->plusCoinsNumberText = Label(plusCoins, "Number");
        s.CreateObject("LevelSelectManager")->AddComponent<game::LevelSelectManager>();
    }

    // Follows the same pattern as BuildMenu: the objects, then the list of those that begin
    // disabled, then the registry that points at them. It holds no services of its own and relies
    // on those that "Splash" created.
    void BuildLevel(engine::Scene& s) {
        engine::GameObject* canvas = s.CreateObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* manager = canvas->AddComponent<game::MenuManager>();
        engine::GameObject* play = AddMenu(canvas, "Play");
        engine::GameObject* popUps = canvas->CreateChild<engine::RectTransform>("PopUps");
        engine::GameObject* watch = AddMenu(popUps, "WatchVideo");
        engine::GameObject* notAvailable = AddMenu(popUps, "VideoNotAvailable");
        engine::GameObject* download = AddMenu(popUps, "DownloadProgressBar");
        engine::GameObject* other = AddMenu(popUps, "Other");
        engine::GameObject* plusCoins = CoinsHolder(canvas, "PlusCoinsHolder");
        engine::GameObject* doubleCoins = canvas->CreateChild<engine::RectTransform>("DoubleCoins");
        // This state is reachable by name alone, since the controller has no transitions.
        doubleCoins->AddComponent<engine::Animator>(StatesController({"DoubleCoinsButtonDepart"}));
        manager->currentMenu = play->GetComponent<game::Menu>();
        manager->disabledObjects = {watch, notAvailable, download, other, plusCoins, doubleCoins};

        auto* registry = s.CreateObject("LevelControler")->AddComponent<game::LevelControler>();
        registry->menuManager = manager;
        registry->watchVideoPanel = watch;
        registry->videoNotAvailablePanel = notAvailable;
        registry->downloadingPopup = download;
        registry->downloadProgressBarImage = download->AddComponent<engine::Image>();
        registry->plusCoinsHolder = plusCoins;
        registry->plusCoinsTextHolder = Label(plusCoins, "Number");
        registry->doubleCoinsInterfaceHolder = doubleCoins;
        registry->levelFinishedCoinsRewardText = Label(canvas, "CoinsReward");
        auto* fake = s.CreateObject("GameplayManager")->AddComponent<FakePlay>();
        // The fake and the registry share one manager, so a pop-up opened through either shows up
        // in LevelPopUp.
        fake->menuManager = manager;
    }

    // ---- Lookups.
    testing_support::TestWorld& world() { return *world_; }
    engine::RecordingPlugin& plugin() { return *plugin_; }
    engine::BundleCache& cache() { return *cache_; }
    // This and the next lookups dereference a singleton unchecked. content() needs a completed
    // Start, menu() needs "MainMenu" to be loaded, and level() and play() need "Level".
    game::AssetBundleManager& content() { return *game::AssetBundleManager::Instance(); }
    game::LevelSelectControler& menu() { return *game::LevelSelectControler::Instance(); }
    game::LevelControler& level() { return *game::LevelControler::Instance(); }
    // The cast is unchecked and holds because BuildLevel puts a FakePlay in the scene, whose Awake
    // stores itself in gameplayManager.
    FakePlay& play() { return *static_cast<FakePlay*>(game::LevelPlayController::gameplayManager.get()); }
    std::string Scene() { return world_->engine().activeScene()->name(); }
    // The result is empty when no pop-up is current, so a test can compare names without checking
    // for null first.
    std::string PopUp(game::MenuManager& manager) {
        return manager.currentPopUpMenu ? manager.currentPopUpMenu->gameObject()->name() : "";
    }
    std::string MenuPopUp() { return PopUp(*menu().menuManager); }
    std::string LevelPopUp() { return PopUp(*level().menuManager); }
    // Requests of the address since the device was last wiped.
    int Requests(const std::string& url) const {
        const auto urls = web.requestedUrls();
        int n = 0;
        for (size_t i = requestMark_; i < urls.size(); ++i) n += urls[i] == url;
        return n;
    }
    bool Has(const char* key) const { return engine::PlayerPrefs::HasKey(key); }
    int Int(const char* key) const { return engine::PlayerPrefs::GetInt(key); }

    // Declared before the world: the sources outlive nothing of it.
    engine::HeadlessAudioBackend audio;
    engine::FakeWebClient web;
    game::ContentServices services;
    // The client the content runs on: the fake unless a test brings a real one.
    engine::WebClient* client = &web;
    // Runs after the statics are reset and before the first scene wakes.
    std::function<void()> beforeStart;

private:
    std::filesystem::path root_;
    engine::MemoryPreferences* prefs_ = nullptr;
    // Declared before the world, so that it is destroyed after it even if Stop were never reached.
    // The world's frame callback polls this cache.
    std::unique_ptr<engine::BundleCache> cache_;
    std::unique_ptr<testing_support::TestWorld> world_;
    std::unique_ptr<engine::RecordingPlugin> plugin_;
    std::vector<std::string> expectedErrors_;
    size_t requestMark_ = 0;
};

}  // namespace screens_state_tests
