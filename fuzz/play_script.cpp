// A play script given to the desktop game with --script.
#include "app/PlayScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    (void)app::PlayScript::Parse(std::string(fuzz::Text(data, size)), &error);
    return 0;
}
