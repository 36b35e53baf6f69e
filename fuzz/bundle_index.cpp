// The bundle cache's index file and a bundle's manifest.
#include "engine/bundle/BundleIndex.h"
#include "engine/bundle/BundleManifest.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    (void)engine::BundleIndex::Parse(fuzz::Text(data, size), error);
    const auto names = engine::BundleManifest::Parse(fuzz::Text(data, size), engine::BundleLimits{}, error);
    // A manifest that reads writes back to one that reads the same.
    if (names) {
        const auto again = engine::BundleManifest::Parse(engine::BundleManifest::Write(*names), engine::BundleLimits{}, error);
        if (!again || *again != *names) __builtin_trap();
    }
    return 0;
}
