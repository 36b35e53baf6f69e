#pragma once

#include <string>
#include <vector>

namespace engine {

// A native ad as the ads SDK hands it over: resource names of its pictures and its texts. Every
// part is optional (empty), and the cell that shows the ad hides what is missing.
struct NativeAd {
    std::vector<std::string> images;
    std::string icon;
    std::string headline;
    std::string callToAction;
    std::string adChoicesLogo;
};

// The parts of an ad cell registered with the SDK, so that it can count views and clicks.
enum class NativeAdView { CallToAction, Icon, AdChoices, Headline, Image };

const char* NativeAdViewName(NativeAdView view);

}  // namespace engine
