/*
 * Asks for native ads and keeps the answer. Load queues the loader with the shared schedule, a
 * later Tick of that schedule calls Settle, and Settle stores a loaded ad before it raises the
 * event. Registered views and presses are only recorded.
 */
#include "desktop/ads/DesktopNativeAdLoader.h"

#include "desktop/ads/NativeAdSchedule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace desktop {

void DesktopNativeAdLoader::Load() {
    ++loads_;
    // The lock fails once the schedule is destroyed; the request then ends in a warning, with
    // neither event raised.
    auto schedule = schedule_.lock();
    if (!schedule) {
        engine::Log::Warning("Native ad for placement " + placementId_ + " not loaded: the ads stand-in is gone");
        return;
    }
    schedule->Add(weak_from_this());
}

void DesktopNativeAdLoader::RegisterView(engine::NativeAdView view, engine::GameObject* object) {
    views_.emplace_back(view, object ? object->name() : std::string());
}

void DesktopNativeAdLoader::PressCallToAction() {
    ++presses_;
    if (!ad_) {
        engine::Log::Info("Native ad pressed for placement " + placementId_ + " with no ad loaded");
        return;
    }
    // A phone would open the advertiser's page; the desktop only reports the press.
    engine::Log::Info("Native ad pressed for placement " + placementId_ + ": '" + ad_->headline + "' (" +
                      ad_->callToAction + ")");
}

void DesktopNativeAdLoader::Settle(bool loaded, const engine::NativeAd& ad, const std::string& reason) {
    // A failed load leaves ad_ untouched, so an earlier ad still answers presses.
    if (loaded) {
        ad_ = ad;
        RaiseLoaded(ad);
    } else {
        RaiseFailed(reason);
    }
}

}  // namespace desktop
