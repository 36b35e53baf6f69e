#pragma once

#include <memory>

#include "desktop/settings/Settings.h"
#include "engine/app/AppFolders.h"
#include "engine/core/Engine.h"

namespace engine {
class AppServices;
class AudioBackend;
class BundleCache;
class CurlWebClient;
class MobileAds;
}

namespace desktop {
class DesktopPlugin;
}

namespace game {
class ContentServices;
}

namespace app {

// Everything the game runs on, made in the order the services depend on each other and taken
// down in reverse: folders and settings, app services, the preference store, the engine, the
// stand-in plug-in and ads, web requests with the bundle cache, and audio. Window and headless
// runs share it. The game reaches the web client, the cache and the content addresses through
// the game::ContentServices that the host installs.
class GameHost {
public:
    struct Options {
        bool headless = false;
        bool audio = true;  // the real mixer in a window; the recording backend headless
        bool mixerWhenHeadless = false;  // the real mixer headless too (benchmarks: SDL's dummy driver)
    };

    explicit GameHost(const Options& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::Engine& engine() { return *engine_; }
    desktop::DesktopPlugin& plugin() { return *plugin_; }
    const desktop::Settings& settings() const { return settings_; }
    const engine::AppFolders& folders() const { return folders_; }
    engine::CurlWebClient& web() { return *web_; }
    engine::BundleCache& bundles() { return *bundles_; }

    // The build list and the first scene.
    void Start();

private:
    engine::AppFolders folders_;
    desktop::Settings settings_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<engine::AppServices> services_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<desktop::DesktopPlugin> plugin_;
    std::unique_ptr<engine::MobileAds> ads_;
    std::unique_ptr<engine::CurlWebClient> web_;
    std::unique_ptr<engine::BundleCache> bundles_;
    std::unique_ptr<game::ContentServices> content_;
};

}  // namespace app
