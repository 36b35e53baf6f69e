#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace game {

// One of the maker's other games as the more-games screens and the fallback ad show it.
struct CrossPromotionData {
    std::shared_ptr<engine::Texture> appIcon;  // the icon, or the cover in the covers list
    std::string link;
    std::map<std::string, std::string> appNameTranslations;  // title by language code

    // The title in that language; a game the catalogue names only in English shows its English
    // title, one with neither shows none ("").
    std::string Title(const std::string& language) const {
        for (const std::string& code : {language, std::string("en")}) {
            const auto it = appNameTranslations.find(code);
            if (it != appNameTranslations.end()) return it->second;
        }
        return {};
    }
};

}  // namespace game
