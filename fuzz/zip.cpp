// A downloaded bundle archive: opened, every entry read through the caps.
#include "engine/bundle/BundleLimits.h"
#include "fuzz/FuzzSupport.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::BundleLimits limits;
    // Small caps, so that a size lie is found without the fuzzer's memory limit.
    limits.maxEntryBytes = 1u << 20;
    limits.maxBundleBytes = 4u << 20;
    std::string error;
    engine::ZipBundleArchiveOpener opener;
    auto archive = opener.OpenBytes(std::string(fuzz::Text(data, size)), limits, error);
    if (!archive) return 0;
    for (const auto& name : archive->Names()) (void)archive->ReadEntry(name, &error);
    (void)archive->Verify(error);
    return 0;
}
