// The level configuration: worlds, levels, star tables and prices.
#include "fuzz/FuzzSupport.h"
#include "game/state/LevelConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    (void)game::LevelConfiguration::Parse(fuzz::Text(data, size), &error);
    (void)game::LevelConfiguration::ParseLevel(fuzz::Text(data, size), &error);
    return 0;
}
