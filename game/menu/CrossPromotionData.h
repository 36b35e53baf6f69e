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
};

}  // namespace game
