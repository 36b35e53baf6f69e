#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleLimits.h"

struct zip;

namespace engine {

// A bundle archive read with libzip. Opening checks the whole central directory before anything
// else: every name against the entry-name rules (one bad name refuses the archive), no repeated
// name, no directory entry, no encryption, only stored or deflated data, every announced size and
// their sum under the caps; then the manifest is read and must list exactly the other entries.
// Data is read lazily and checked as it streams: a read stops as soon as an entry yields more
// than it announced, so a lying header cannot make it inflate past the caps.
class ZipBundleArchive final : public BundleArchive {
public:
    static std::unique_ptr<ZipBundleArchive> OpenFile(const std::filesystem::path& path, const BundleLimits& limits,
                                                      std::string& error);
    static std::unique_ptr<ZipBundleArchive> OpenBytes(std::string bytes, const BundleLimits& limits,
                                                       std::string& error);
    ~ZipBundleArchive() override;
    ZipBundleArchive(const ZipBundleArchive&) = delete;
    ZipBundleArchive& operator=(const ZipBundleArchive&) = delete;

    const std::vector<std::string>& Names() const override { return names; }
    bool Contains(std::string_view name) const override;
    std::optional<std::string> ReadEntry(std::string_view name, std::string* error = nullptr) override;
    bool Verify(std::string& error) override;

private:
    struct Entry {
        std::uint64_t index = 0;
        std::uint64_t size = 0;
    };

    explicit ZipBundleArchive(const BundleLimits& limits);
    bool CheckDirectory(std::string& error);
    // Streams entry `entry` into `out` (or nowhere, for a check), stopping at its announced size.
    bool Read(const std::string& name, const Entry& entry, std::string* out, std::string& error);

    BundleLimits limits;
    // Backs an archive opened from bytes; libzip reads it in place, so it lives as long as `archive`.
    std::string bytes;
    zip* archive = nullptr;
    std::vector<std::string> names;
    std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace engine
