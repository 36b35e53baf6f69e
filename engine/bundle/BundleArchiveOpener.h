#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleLimits.h"

namespace engine {

// Opens bundle archives in whatever container format the platform reads (zip on every platform we
// ship). The engine only ever sees `BundleArchive`; the backend lives in platform/.
class BundleArchiveOpener {
public:
    virtual ~BundleArchiveOpener() = default;

    // An archive, or null with a one-line reason in `error`. Never throws, whatever the input.
    virtual std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& path, const BundleLimits& limits,
                                                    std::string& error) const = 0;
    virtual std::unique_ptr<BundleArchive> OpenBytes(std::string bytes, const BundleLimits& limits,
                                                     std::string& error) const = 0;
};

}  // namespace engine
