#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AppFolders.h"
#include "engine/app/Environment.h"

namespace engine {

// What the game asks of the device besides drawing and sound: open a link, quit, where the
// player's files live, the package identifier, the system language, keeping the screen awake
// and the frame-rate target. The rules (which links, the quit order, language parsing) live
// here; a platform supplies only the seams below: the desktop (desktop/app) and a recording one
// for tests (platform/headless/app).
class AppServices {
public:
    AppServices(AppFolders folders, std::string packageIdentifier, Environment::Lookup env = Environment::System());
    virtual ~AppServices() = default;

    // Hands an allowed link (LinkPolicy) to the platform. Any other link is ignored with a
    // warning. True when the platform took the link.
    bool OpenUrl(std::string_view url);

    // Quit callbacks of every component first (Engine::ApplicationQuit), then the loop is asked
    // to stop after this frame. A second call changes nothing.
    void Quit();

    const std::filesystem::path& dataFolder() const { return folders_.dataFolder(); }
    const std::filesystem::path& cacheFolder() const { return folders_.cacheFolder(); }
    const AppFolders& folders() const { return folders_; }
    const std::string& packageIdentifier() const { return packageIdentifier_; }

    // ISO 639-1, lower case: the platform's preferred locales, else LC_ALL / LC_MESSAGES / LANG,
    // else "en".
    std::string SystemLanguage() const;

    // The screen never dims or locks while the game runs.
    void SetKeepScreenAwake(bool on);
    bool keepScreenAwake() const { return keepScreenAwake_; }

    // The loop's frame-rate target (the game asks for 60).
    void SetTargetFrameRate(int framesPerSecond);

    // The installed services; null until the engine runs with the host's (PlatformServices) or a
    // test installs its own. The caller of Install keeps ownership and uninstalls (nullptr)
    // before destroying them.
    static AppServices* Current();
    static void Install(AppServices* services);

protected:
    // An allowed link, exactly as the caller gave it. True when it was opened (or, for links
    // the platform only reports, handled).
    virtual bool OpenAllowedUrl(const std::string& url) = 0;
    // Locale names, most preferred first; empty when the platform cannot tell.
    virtual std::vector<std::string> PreferredLocales() const { return {}; }
    virtual void ApplyKeepScreenAwake(bool) {}

private:
    AppFolders folders_;
    std::string packageIdentifier_;
    Environment::Lookup env_;
    bool keepScreenAwake_ = false;
};

}  // namespace engine
