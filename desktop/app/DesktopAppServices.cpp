/*
 * Carries out the app-service requests of the base class by passing them to the seams given at
 * construction. Links end either in the store-link list or at the opener; the other two seams may
 * be left empty.
 */
#include "desktop/app/DesktopAppServices.h"

#include "desktop/app/XdgOpener.h"
#include "engine/app/LinkPolicy.h"
#include "engine/core/Log.h"

namespace desktop {

DesktopAppServices::DesktopAppServices(engine::AppFolders folders, std::string packageIdentifier, Seams seams,
                                       engine::Environment::Lookup env)
    : AppServices(std::move(folders), std::move(packageIdentifier), std::move(env)), seams_(std::move(seams)) {
    // The opener alone gets a default, so OpenAllowedUrl can call it without a check.
    if (!seams_.opener) seams_.opener = &XdgOpener::Open;
}

bool DesktopAppServices::OpenAllowedUrl(const std::string& url) {
    if (engine::LinkPolicy::Scheme(url) == "market") {
        storeLinks_.push_back(url);
        engine::Log::Info("Store link (no store on the desktop, not opened): " + url);
        // Counts as handled although nothing opens, so the caller sees no failure.
        return true;
    }
    const bool opened = seams_.opener(url);
    if (opened) engine::Log::Info("Opened link: " + url);
    return opened;
}

std::vector<std::string> DesktopAppServices::PreferredLocales() const {
    return seams_.preferredLocales ? seams_.preferredLocales() : std::vector<std::string>{};
}

void DesktopAppServices::ApplyKeepScreenAwake(bool on) {
    if (seams_.keepScreenAwake) seams_.keepScreenAwake(on);
}

}  // namespace desktop
