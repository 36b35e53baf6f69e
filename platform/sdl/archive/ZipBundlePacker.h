#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/bundle/BundleLimits.h"

namespace engine {

// Builds bundles: a manifest naming every asset, then the assets, all in byte order of their names
// and with fixed times and attributes, so the same folder always packs to the same bytes.
// Everything the reader would refuse is refused here first, so a packed bundle always opens.
class ZipBundlePacker {
public:
    using Asset = std::pair<std::string, std::string>;  // name, bytes

    // The bundle bytes for `assets`, or none with `error` set (a bad or repeated name, the
    // manifest's own name, sizes over the caps).
    static std::optional<std::string> Pack(std::vector<Asset> assets, std::string& error,
                                           const BundleLimits& limits = {});

    // Packs every file below `folder` under its relative name with '/' separators, and writes the
    // bundle to `output` atomically. Refuses links, anything but plain files and folders, names
    // the reader would refuse, and an output inside the folder.
    static bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& output,
                           std::string& error, const BundleLimits& limits = {});
};

}  // namespace engine
