#include "desktop/ads/NativeAdSchedule.h"

#include "desktop/ads/DesktopNativeAdLoader.h"
#include "desktop/ads/SampleNativeAd.h"
#include "engine/core/Engine.h"

namespace desktop {

void NativeAdSchedule::Add(std::weak_ptr<DesktopNativeAdLoader> loader) {
    const auto& time = engine_.time();
    // The mode at the time of asking decides, as a real network's answer would be under way.
    pending_.push_back({std::move(loader), time.frameCount, time.realtimeSinceStartup + (succeed_ ? loadSeconds_ : 0),
                        succeed_});
}

void NativeAdSchedule::Tick() {
    const auto& time = engine_.time();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const bool ready = time.frameCount > it->askedInFrame && time.realtimeSinceStartup + 1e-9 >= it->dueRealtime;
        if (ready) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Settled after the sweep: a handler may ask for the next ad at once.
    for (const Pending& p : due)
        if (auto loader = p.loader.lock())
            loader->Settle(p.succeed, p.succeed ? SampleNativeAd::Make() : engine::NativeAd{}, kNoFillReason);
}

}  // namespace desktop
