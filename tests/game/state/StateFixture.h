#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/AppFolders.h"
#include "engine/plugin/MobileAds.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "game/state/StateServices.h"
#include "platform/headless/app/RecordingAppServices.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "tests/game/state/ConfigurationFixture.h"
#include "tests/support/TestWorld.h"

namespace state_tests {

// The mobile-ads SDK as far as the game state touches it: the identifier it was started with.
class RecordingAds : public engine::MobileAds {
public:
    void Initialise(const std::string& appId) override { initialisedWith.push_back(appId); }
    std::shared_ptr<engine::NativeAdLoader> CreateNativeAdLoader(const std::string&) override { return nullptr; }
    std::vector<std::string> initialisedWith;
};

// A headless first scene with the game state's services, on a temporary assets folder of the
// test's own (configuration and text tables), a memory preference store that outlives one start
// (so a second start sees what the first wrote), a recording plug-in and recording app services.
// Each Start() is a fresh process as far as the game's statics go.
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("seekscape-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "assets");
        engine::Resources::SetRoot(root_ / "assets");
        auto store = std::make_unique<engine::MemoryPreferences>();
        prefs_ = store.get();
        engine::PlayerPrefs::Install(std::move(store));
        app_ = std::make_unique<engine::RecordingAppServices>(engine::AppFolders(root_ / "data", root_ / "cache"));
        engine::AppServices::Install(app_.get());
        engine::MobileAds::Install(&ads_);
        game::StateServices::ResetStatics();
        WriteConfiguration(ConfigurationXml({{PlainLevels(4), 0}, {PlainLevels(4), 35}}));
        WriteLanguage("en");
    }

    void TearDown() override {
        Stop();
        game::StateServices::ResetStatics();
        engine::MobileAds::Install(nullptr);
        engine::AppServices::Install(nullptr);
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        engine::Resources::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // ---- Assets.
    void WriteAsset(const std::string& name, const std::string& text) {
        const auto file = root_ / "assets" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The game's own assets instead of the test's folder.
    void UseGameAssets() { engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets"); }
    void RemoveAsset(const std::string& name) { std::filesystem::remove(root_ / "assets" / name); }
    void WriteConfiguration(const std::string& xml) { WriteAsset("WorldLevelStarsPoints.xml", xml); }

    static std::string TextTable(const std::vector<std::string>& entries) {
        std::string json = "{\"xml\": [";
        for (size_t i = 0; i < entries.size(); ++i) json += (i ? ", \"" : "\"") + entries[i] + "\"";
        return json + "]}";
    }
    // A language's two tables: interface entries "<code>:<index>" and object names "<code>-word<i>".
    void WriteLanguage(const std::string& code, int interfaceEntries = 116, int words = 3) {
        std::vector<std::string> entries, names;
        for (int i = 0; i < interfaceEntries; ++i) entries.push_back(code + ":" + std::to_string(i));
        for (int i = 0; i < words; ++i) names.push_back(code + "-word" + std::to_string(i));
        WriteAsset("Languages/Interface/Interface_" + code + ".json", TextTable(entries));
        WriteAsset("Languages/Words/Language_" + code + ".json", TextTable(names));
    }

    // ---- Runs.
    // A fresh process's first scene: the world, the plug-in and the services' start-up. The
    // plug-in is made before the scene so that the start-up's requests are recorded.
    void Start(const std::function<void(engine::RecordingPlugin&)>& script = {}) {
        Stop();
        game::StateServices::ResetStatics();
        world_ = std::make_unique<testing_support::TestWorld>();
        for (const auto& e : expectedErrors_) world_->ExpectError(e);
        plugin_ = std::make_unique<engine::RecordingPlugin>(world_->engine());
        plugin_->AnswerBool("isNetworkAvailable", true);
        if (script) script(*plugin_);
        engine::PluginBridge::Install(plugin_.get());
        world_->Build([](engine::Scene& scene) { game::StateServices::AddAll(scene); }, "Splash");
    }
    // The same with another plug-in (the desktop stand-in), made for the new world's engine.
    template <class Bridge, class Make>
    Bridge& StartWith(Make make) {
        Stop();
        game::StateServices::ResetStatics();
        world_ = std::make_unique<testing_support::TestWorld>();
        for (const auto& e : expectedErrors_) world_->ExpectError(e);
        auto bridge = make(world_->engine());
        Bridge& ref = *bridge;
        otherBridge_ = std::move(bridge);
        engine::PluginBridge::Install(otherBridge_.get());
        world_->Build([](engine::Scene& scene) { game::StateServices::AddAll(scene); }, "Splash");
        return ref;
    }
    void Stop() {
        engine::PluginBridge::Install(nullptr);
        otherBridge_.reset();  // the stand-in may unhook itself from the engine
        plugin_.reset();
        world_.reset();
    }
    // Errors the next starts are expected to log.
    void ExpectError(std::string text) {
        expectedErrors_.push_back(text);
        if (world_) world_->ExpectError(std::move(text));
    }

    testing_support::TestWorld& world() { return *world_; }
    engine::RecordingPlugin& plugin() { return *plugin_; }
    engine::MemoryPreferences& prefs() { return *prefs_; }
    engine::RecordingAppServices& app() { return *app_; }
    RecordingAds& ads() { return ads_; }

    std::string Text(const char* key) { return engine::PlayerPrefs::GetString(key); }
    int Int(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    bool Has(const char* key) { return engine::PlayerPrefs::HasKey(key); }

private:
    std::filesystem::path root_;
    engine::MemoryPreferences* prefs_ = nullptr;
    std::unique_ptr<engine::RecordingAppServices> app_;
    RecordingAds ads_;
    std::unique_ptr<testing_support::TestWorld> world_;
    std::unique_ptr<engine::RecordingPlugin> plugin_;
    std::unique_ptr<engine::PluginBridge> otherBridge_;
    std::vector<std::string> expectedErrors_;
};

}  // namespace state_tests
