// The stored preferences file as the game finds it on disk: any bytes, read at start, then saved.
#include <cstdlib>
#include <filesystem>

#include "engine/prefs/FilePreferences.h"
#include "fuzz/FuzzSupport.h"

// No store file is shipped: with SEEKSCAPE_FUZZ_SEEDS set, the store itself writes a seed there
// holding keys of every type as the game stores them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    const char* seeds = std::getenv("SEEKSCAPE_FUZZ_SEEDS");
    if (!seeds || !*seeds) return 0;
    std::filesystem::create_directories(seeds);
    engine::FilePreferences store(std::filesystem::path(seeds) / "prefs.json");
    store.SetString("StarsPoints_World0", "1850,3#0,0#0,-1");
    store.SetString("Difficulties_World0", "2,1,0");
    store.SetInt("Coins", 250);
    store.SetFloat("Volume", 0.5f);
    store.SetString("SelectedLanguage", "sr");
    store.Save();
    std::filesystem::remove(std::filesystem::path(seeds) / "prefs.json.bak");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto folder = fuzz::ScratchFolder() / "prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = fuzz::WriteScratch("prefs/prefs.json", fuzz::Text(data, size));
    // The disk's flushes are the slow part and not what is tried here.
    engine::FilePreferences::FileOps ops;
    ops.sync = [](int) { return true; };
    engine::FilePreferences prefs(file, ops);
    // What was read must save and read back as the same store.
    prefs.SetInt("fuzz", 1);
    if (prefs.Save()) {
        engine::FilePreferences again(file);
        if (again.GetInt("fuzz") != 1) __builtin_trap();
    }
    return 0;
}
