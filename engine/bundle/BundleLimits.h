#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Caps on what a bundle may hold. A bundle comes from a content server we do not control, so every
// size it announces is checked against these before anything is read, and every read stops at
// them in case the announcement lies.
struct BundleLimits {
    std::uint64_t maxEntryBytes = 64ull * 1024 * 1024;
    std::uint64_t maxBundleBytes = 256ull * 1024 * 1024;
    std::uint64_t maxManifestBytes = 1ull * 1024 * 1024;
    std::size_t maxEntries = 4096;
    std::size_t maxNameBytes = 512;
};

}  // namespace engine
