/*
 * Hands out native-ad loaders that all share one schedule, which a callback ticks at the start of
 * each engine frame. The success mode lives in that schedule, not in the loaders. Callers own the
 * loaders; only weak references are kept here, so listing them never prolongs their life.
 */
#include "desktop/ads/DesktopMobileAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace desktop {

DesktopMobileAds::DesktopMobileAds(engine::Engine& engine, bool succeed, int loadMilliseconds)
    : engine_(engine), schedule_(std::make_shared<NativeAdSchedule>(engine)) {
    schedule_->SetSuccessMode(succeed, loadMilliseconds);
    // The callback captures its own share of the schedule, not this object.
    callbackId_ = engine_.AddFrameCallback(engine::FramePhase::BeginFrame, [schedule = schedule_] { schedule->Tick(); });
}

DesktopMobileAds::~DesktopMobileAds() { engine_.RemoveFrameCallback(callbackId_); }

void DesktopMobileAds::Initialise(const std::string& appId) {
    initialisations_.push_back(appId);
    engine::Log::Info("Ads stand-in initialised with app id '" + appId + "'");
}

std::shared_ptr<engine::NativeAdLoader> DesktopMobileAds::CreateNativeAdLoader(const std::string& placementId) {
    auto loader = std::make_shared<DesktopNativeAdLoader>(placementId, schedule_);
    // Entries of released loaders are dropped before each addition, so the list does not keep
    // growing as loaders come and go.
    std::erase_if(loaders_, [](const auto& weak) { return weak.expired(); });
    loaders_.push_back(loader);
    return loader;
}

std::vector<std::shared_ptr<DesktopNativeAdLoader>> DesktopMobileAds::loaders() const {
    std::vector<std::shared_ptr<DesktopNativeAdLoader>> out;
    for (const auto& weak : loaders_)
        if (auto l = weak.lock()) out.push_back(std::move(l));
    return out;
}

}  // namespace desktop
