/*
 * Keeps the ads pointer in the current InstalledServices, without owning it; null means none.
 */
#include "engine/plugin/MobileAds.h"

#include "engine/core/InstalledServices.h"

namespace engine {

MobileAds* MobileAds::Current() { return InstalledServices::Current().ads; }
void MobileAds::Install(MobileAds* ads) { InstalledServices::Current().ads = ads; }

}  // namespace engine
