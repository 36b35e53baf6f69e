/*
 * Forwards both ways of opening a bundle, from a path or from bytes already in memory, to the
 * static functions of `ZipBundleArchive`, keeping no state and passing the limits and the error
 * text straight through.
 */
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"

#include "platform/sdl/archive/ZipBundleArchive.h"

namespace engine {

std::unique_ptr<BundleArchive> ZipBundleArchiveOpener::OpenFile(const std::filesystem::path& path,
                                                                const BundleLimits& limits, std::string& error) const {
    return ZipBundleArchive::OpenFile(path, limits, error);
}

std::unique_ptr<BundleArchive> ZipBundleArchiveOpener::OpenBytes(std::string bytes, const BundleLimits& limits,
                                                                 std::string& error) const {
    return ZipBundleArchive::OpenBytes(std::move(bytes), limits, error);
}

}  // namespace engine
