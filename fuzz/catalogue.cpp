// The cross-promotion catalogue from the content server.
#include "engine/text/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/menu/CrossPromotion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    const auto document = engine::XmlDocument::Parse(fuzz::Text(data, size), &error);
    if (!document) return 0;
    const auto games = game::CrossPromotion::ReadGames(*document, &error);
    // Whatever the catalogue says, a picture name it passes is a plain file name (a cover may be
    // absent).
    using game::CrossPromotion;
    if (games)
        for (const auto& g : *games)
            if (!CrossPromotion::IsPlainName(g.icon) || (!g.cover.empty() && !CrossPromotion::IsPlainName(g.cover)))
                __builtin_trap();
    return 0;
}
