#pragma once

#include <string>

namespace game {

// The maker's own pages, build settings the host fills from its settings before the first scene
// (the defaults are those of a fresh settings file).
struct MakerLinks {
    static std::string socialPageUrl;
    static std::string webSiteUrl;
    static std::string privacyPolicyUrl;
};

}  // namespace game
