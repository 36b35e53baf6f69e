#pragma once

#include <memory>

#include "desktop/settings/Settings.h"
#include "engine/app/AppFolders.h"
#include "engine/core/Engine.h"

namespace engine {
class BundleCache;
class CurlWebClient;
}

namespace desktop {
class DesktopPlugin;
}

namespace game {
class ContentServices;
}

namespace app {

// Everything the game runs on: folders and settings, web requests with the bundle cache, the
// game's content services, and the engine with its platform services (sound, app services, the
// preference store, the stand-in plug-in and ads), which the engine owns and ends in its own
// order. The members end in the reverse of their order here, so the engine goes first and nothing
// else needs taking down by hand. Window and headless runs share it. The game reaches the web
// client, the cache and the content addresses through the game::ContentServices made here.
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
    std::unique_ptr<engine::CurlWebClient> web_;
    std::unique_ptr<engine::BundleCache> bundles_;
    std::unique_ptr<game::ContentServices> content_;
    desktop::DesktopPlugin* plugin_ = nullptr;  // owned by the engine's platform services
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
