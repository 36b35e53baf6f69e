#pragma once

#include <functional>
#include <memory>

#include "engine/core/EngineServices.h"
#include "engine/core/InstalledServices.h"

namespace engine {

// The platform services a host hands the engine as one structure, at the engine's construction:
// the sound, the app services, the preference store, the native plug-in and the mobile-ads SDK.
// The engine owns them, and they end in the reverse of what depends on what: first the plug-in
// and the ads SDK (they post to the engine and tick on its frames), then the scenes (whose
// components may still reach the rest on their way out), then the preferences (saved one last
// time), the app services and the sound. While the engine runs, each is what its lookup answers
// (InstalledServices); one left empty leaves its lookup as it was.
struct PlatformServices final : EngineServices {
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<Preferences> preferences;
    // Made as soon as the engine stands, since they talk back to it.
    std::function<std::unique_ptr<PluginBridge>(Engine&)> makePlugin;
    std::function<std::unique_ptr<MobileAds>(Engine&)> makeAds;

    PlatformServices();
    ~PlatformServices() override;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    void Attach(Engine& engine) override;
    void BeforeScenesEnd() override;

private:
    std::unique_ptr<PluginBridge> plugin_;
    std::unique_ptr<MobileAds> ads_;
    InstalledServices before_;  // what the lookups answered before, put back service by service
    bool attached_ = false;
};

}  // namespace engine
