// The player-editable settings file.
#include "desktop/settings/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    // Load takes a path, so the input goes through a scratch file that each run overwrites from
    // empty.
    const auto file = fuzz::WriteScratch("settings.json", fuzz::Text(data, size));
    (void)desktop::Settings::Load(file, engine::Environment::FromMap({}));
    return 0;
}
