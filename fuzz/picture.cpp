// A level picture as a downloaded bundle brings it: its description, the picture files it names,
// and the size a picture file's header claims.
#include "engine/prefab/Prefab.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/PictureSize.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    if (const auto prefab = engine::Prefab::Parse(fuzz::Text(data, size), &error))
        (void)engine::PictureFilesOf(prefab->root());
    std::uint32_t width = 0, height = 0;
    (void)engine::PeekPictureSize({data, size}, width, height, error);
    return 0;
}
