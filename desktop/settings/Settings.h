#pragma once

#include <filesystem>
#include <string>

#include "desktop/settings/StandInSettings.h"
#include "engine/app/Environment.h"
#include "protocol/MakerAddresses.h"

namespace desktop {

// The player-editable settings file (JSON, "settings.json" in the data folder): the addresses
// the game talks to, the package identifier, and the stand-in switches. Reading it never fails:
// a missing file gives the defaults, a damaged one the defaults with a warning, and a single
// value of the wrong kind its default with a warning, the rest kept.
//
//   { "contentUrl": "https://...", "packageIdentifier": "com.kestrova.seekscape",
//     "standIn": { "videosReady": false, "adOverlaySeconds": 5 } }
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kContentUrlVariable = "SEEKSCAPE_CONTENT_URL";
    static constexpr const char* kDefaultPackageIdentifier = "com.kestrova.seekscape";

    // The content folder of the source tree, so the whole download path runs with no server.
    static std::string BuiltInContentUrl();

    // Defaults, with SEEKSCAPE_CONTENT_URL (when set and not empty) as the content address.
    static Settings Defaults(const engine::Environment::Lookup& env = engine::Environment::System());
    // The file's values over the defaults; SEEKSCAPE_CONTENT_URL still wins over the file, so a
    // test run can point an installed game at a local server.
    static Settings Load(const std::filesystem::path& file, const engine::Environment::Lookup& env = engine::Environment::System());
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) { return dataFolder / kFileName; }

    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    // The probe address, or the content address when none is set.
    const std::string& EffectiveProbeUrl() const { return connectivityProbeUrl.empty() ? contentUrl : connectivityProbeUrl; }

    std::string contentUrl;
    std::string connectivityProbeUrl;  // "" = probe the content address
    std::string socialPageUrl{protocol::MakerAddresses::socialPageUrl};
    std::string webSiteUrl{protocol::MakerAddresses::webSiteUrl};
    std::string privacyPolicyUrl{protocol::MakerAddresses::privacyPolicyUrl};
    std::string packageIdentifier = kDefaultPackageIdentifier;
    StandInSettings standIn;
};

}  // namespace desktop
