// A text table of the interface, object names, tips and tutorials.
#include "engine/text/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    (void)engine::ParseTextTable(fuzz::Text(data, size), &error);
    return 0;
}
