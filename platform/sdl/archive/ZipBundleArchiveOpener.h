/*
 * Declares a stateless opener whose two const overrides return zip archives through the
 * `BundleArchive` base pointer, so code that holds the opener interface needs no zip types.
 */
#pragma once

#include "engine/bundle/BundleArchiveOpener.h"

namespace engine {

// Hands the cache zip archives read by `ZipBundleArchive`.
class ZipBundleArchiveOpener final : public BundleArchiveOpener {
public:
    std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& path, const BundleLimits& limits,
                                            std::string& error) const override;
    std::unique_ptr<BundleArchive> OpenBytes(std::string bytes, const BundleLimits& limits,
                                             std::string& error) const override;
};

}  // namespace engine
