#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleLimits.h"

namespace engine {

// The manifest is the bundle's own list of its assets, stored as "manifest.json":
//   {"format": 1, "assets": ["SceneHolder.prefab", "images/room.png", ...]}
// Only listed names can be read, so a bundle's content is what its author declared and never what
// happens to sit in the zip's directory.
class BundleManifest {
public:
    static constexpr int format = 1;

    // The asset names in manifest order, or none with `error` set: bad JSON, another format, a name
    // that fails the entry-name rules, the manifest naming itself, a repeated name, too many names.
    static std::optional<std::vector<std::string>> Parse(std::string_view text, const BundleLimits& limits,
                                                         std::string& error);

    // The manifest text for `names`, in the order given.
    static std::string Write(const std::vector<std::string>& names);
};

}  // namespace engine
