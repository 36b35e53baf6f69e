/*
 * Gives each ad part's enumerator name as a string literal; a value outside the enum yields "?"
 * rather than a null pointer.
 */
#include "engine/plugin/NativeAd.h"

namespace engine {

const char* NativeAdViewName(NativeAdView view) {
    switch (view) {
        case NativeAdView::CallToAction: return "CallToAction";
        case NativeAdView::Icon: return "Icon";
        case NativeAdView::AdChoices: return "AdChoices";
        case NativeAdView::Headline: return "Headline";
        case NativeAdView::Image: return "Image";
    }
    return "?";
}

}  // namespace engine
