#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/app/AppFolders.h"
#include "engine/plugin/MobileAds.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/GameScenes.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"
#include "platform/headless/app/RecordingAppServices.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/support/TestWorld.h"

namespace screens_tests {

// The game's own scenes on the game's own assets, headless: a fresh run with an empty preference
// store, a recording plug-in and recording app services.
class GameScenesFixture : public ::testing::Test {
protected:
    class NoAds : public engine::MobileAds {
    public:
        void Initialise(const std::string&) override {}
        std::shared_ptr<engine::NativeAdLoader> CreateNativeAdLoader(const std::string&) override { return nullptr; }
    };

    void SetUp() override {
        engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
        // The scenes decode their pictures as the app does (the catalogue's icons among them).
        engine::SdlImageDecoder::Install();
        // And read the level pictures' object types, so a level built here has its objects.
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        folder_ = std::filesystem::temp_directory_path() / ("seekscape-screens-" + std::to_string(::getpid()));
        app_ = std::make_unique<engine::RecordingAppServices>(engine::AppFolders(folder_ / "data", folder_ / "cache"));
        engine::AppServices::Install(app_.get());
        engine::MobileAds::Install(&ads_);
        MakeWorld();
    }

    // A fresh run of the game: the statics back to their process defaults, a new engine and
    // plug-in; the player's preference store (and the data folder) stay as the last run left them.
    void MakeWorld() {
        game::StateServices::ResetStatics();
        world_ = std::make_unique<testing_support::TestWorld>();
        world_->input().SetScreen(1920, 1080);
        plugin_ = std::make_unique<engine::RecordingPlugin>(world_->engine());
        plugin_->AnswerBool("isNetworkAvailable", true);
        engine::PluginBridge::Install(plugin_.get());
        game::GameScenes::RegisterScenes(world_->engine());
    }
    void Restart() {
        engine::PluginBridge::Install(nullptr);
        world_.reset();
        plugin_.reset();
        MakeWorld();
    }

    void TearDown() override {
        engine::PluginBridge::Install(nullptr);
        world_.reset();
        plugin_.reset();
        game::StateServices::ResetStatics();
        engine::MobileAds::Install(nullptr);
        engine::AppServices::Install(nullptr);
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        engine::Resources::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The first scene with its services, then the main menu, settled.
    void StartAtMainMenu() {
        world_->LoadScene("Splash");
        world_->StepFrames(2);
        world_->LoadScene("MainMenu");
        world_->StepFrames(3);
    }

    std::string Active() { return world_->engine().activeScene()->name(); }
    void StepUntilSceneIs(const std::string& name, double limit) {
        const double end = world_->engine().time().time + limit;
        while (Active() != name && world_->engine().time().time < end) world_->Step();
    }

    testing_support::TestWorld& world() { return *world_; }

    // A tap where a player's finger would go, in screen pixels from the bottom left.
    void Tap(engine::Vector2 at) {
        world().input().PointerDown(at);
        world().Step();
        world().input().PointerUp();
        world().Step();
    }
    static engine::Vector2 CentreOf(const engine::GameObject* o) {
        auto* rect = dynamic_cast<engine::RectTransform*>(o->transform());
        if (!rect) return {};
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void TapObject(engine::GameObject* o) {
        ASSERT_NE(dynamic_cast<engine::RectTransform*>(o->transform()), nullptr);
        Tap(CentreOf(o));
    }
    engine::RecordingPlugin& plugin() { return *plugin_; }
    // The links the game handed to the platform, in order.
    const std::vector<std::string>& openedUrls() const { return app_->openedUrls(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::RecordingAppServices> app_;
    NoAds ads_;
    std::unique_ptr<testing_support::TestWorld> world_;
    std::unique_ptr<engine::RecordingPlugin> plugin_;
};

}  // namespace screens_tests
