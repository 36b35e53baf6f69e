#pragma once

#include <string>
#include <vector>

#include "engine/app/AppServices.h"

namespace engine {

// App services for tests: links are recorded instead of opened, the preferred locales and the
// environment are whatever the test sets, folders are the test's own.
class RecordingAppServices : public AppServices {
public:
    explicit RecordingAppServices(AppFolders folders, std::string packageIdentifier = "com.kestrova.seekscape",
                                  Environment::Lookup env = Environment::FromMap({}))
        : AppServices(std::move(folders), std::move(packageIdentifier), std::move(env)) {}

    // Links that passed the allow-list, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void SetPreferredLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
    // How often the screen setting reached the platform.
    int keepAwakeChanges() const { return keepAwakeChanges_; }

protected:
    bool OpenAllowedUrl(const std::string& url) override;
    std::vector<std::string> PreferredLocales() const override { return locales_; }
    void ApplyKeepScreenAwake(bool) override { ++keepAwakeChanges_; }

private:
    std::vector<std::string> openedUrls_;
    std::vector<std::string> locales_;
    int keepAwakeChanges_ = 0;
};

}  // namespace engine
