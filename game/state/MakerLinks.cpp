/*
 * Gives the three page addresses their defaults from protocol::MakerAddresses; they are plain
 * mutable strings that can be overwritten later.
 */
#include "game/state/MakerLinks.h"

#include "protocol/MakerAddresses.h"

namespace game {

std::string MakerLinks::socialPageUrl{protocol::MakerAddresses::socialPageUrl};
std::string MakerLinks::webSiteUrl{protocol::MakerAddresses::webSiteUrl};
std::string MakerLinks::privacyPolicyUrl{protocol::MakerAddresses::privacyPolicyUrl};

}  // namespace game
