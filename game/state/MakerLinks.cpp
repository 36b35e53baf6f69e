#include "game/state/MakerLinks.h"

#include "engine/app/Settings.h"

namespace game {

std::string MakerLinks::socialPageUrl = engine::Settings{}.socialPageUrl;
std::string MakerLinks::webSiteUrl = engine::Settings{}.webSiteUrl;
std::string MakerLinks::privacyPolicyUrl = engine::Settings{}.privacyPolicyUrl;

}  // namespace game
