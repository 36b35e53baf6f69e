#include "engine/plugin/MobileAds.h"

namespace engine {

namespace {
MobileAds* installed = nullptr;
}

MobileAds* MobileAds::Current() { return installed; }
void MobileAds::Install(MobileAds* ads) { installed = ads; }

}  // namespace engine
