/*
 * Builds the one fixed ad of the success mode, made afresh on each call so that callers own their
 * copy.
 */
#include "desktop/ads/SampleNativeAd.h"

namespace desktop {

engine::NativeAd SampleNativeAd::Make() {
    engine::NativeAd ad;
    ad.images = {"Ads/SampleAd/Image1", "Ads/SampleAd/Image2"};
    ad.icon = "Ads/SampleAd/Icon";
    ad.headline = "Kestrova Puzzles: a new hidden-object world every week";
    ad.callToAction = "Install";
    ad.adChoicesLogo = "Ads/SampleAd/AdChoices";
    return ad;
}

}  // namespace desktop
