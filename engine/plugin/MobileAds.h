#pragma once

#include <memory>
#include <string>

#include "engine/plugin/NativeAdLoader.h"

namespace engine {

// The mobile-ads SDK as the game sees it: initialised once with the ads app identifier that the
// plug-in sends, then native-ad loaders per placement identifier. On the desktop a stand-in
// (desktop/ads) takes its place.
class MobileAds {
public:
    virtual ~MobileAds() = default;

    virtual void Initialise(const std::string& appId) = 0;
    virtual std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& placementId) = 0;

    // The installed SDK, or null when the build has none (the ad cell then shows its fallback).
    static MobileAds* Current();
    // For tests (a host hands the SDK to the engine in PlatformServices). The caller keeps
    // ownership and uninstalls (nullptr) before destroying it.
    static void Install(MobileAds* ads);
};

}  // namespace engine
