#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/AppServices.h"

namespace desktop {

// App services of the desktop build. The system calls come in as seams: the front end passes
// SDL's (platform/sdl/video/SdlAppServices); without them links go to xdg-open and the language
// comes from the environment.
//
// Store links ("market://details?id=...") are written to the log and not opened: the desktop
// has no store app, and the Android store's web page would offer a build this computer cannot
// install.
class DesktopAppServices : public engine::AppServices {
public:
    struct Seams {
        std::function<bool(const std::string& url)> opener;  // default: XdgOpener::Open
        std::function<std::vector<std::string>()> preferredLocales;
        std::function<void(bool on)> keepScreenAwake;
    };

    DesktopAppServices(engine::AppFolders folders, std::string packageIdentifier, Seams seams = {},
                       engine::Environment::Lookup env = engine::Environment::System());

    // Store links reported so far.
    const std::vector<std::string>& storeLinks() const { return storeLinks_; }

protected:
    bool OpenAllowedUrl(const std::string& url) override;
    std::vector<std::string> PreferredLocales() const override;
    void ApplyKeepScreenAwake(bool on) override;

private:
    Seams seams_;
    std::vector<std::string> storeLinks_;
};

}  // namespace desktop
