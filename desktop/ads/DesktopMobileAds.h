#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/ads/DesktopNativeAdLoader.h"
#include "desktop/ads/NativeAdSchedule.h"
#include "engine/plugin/MobileAds.h"

namespace engine {
class Engine;
}

namespace desktop {

// The mobile-ads SDK on the desktop. Initialisation is recorded and does nothing else. Native-ad
// loads fail by default ("no fill", as on a phone without an ad to show), so the ad cell shows
// its cross-promotion fallback; in the success mode a sample ad of local pictures and texts
// arrives after the set real time. Events come on the main thread at the start of a frame.
//
// Must not outlive the engine it ticks on.
class DesktopMobileAds : public engine::MobileAds {
public:
    explicit DesktopMobileAds(engine::Engine& engine, bool succeed = false, int loadMilliseconds = 1000);
    ~DesktopMobileAds() override;
    DesktopMobileAds(const DesktopMobileAds&) = delete;
    DesktopMobileAds& operator=(const DesktopMobileAds&) = delete;

    void Initialise(const std::string& appId) override;
    std::shared_ptr<engine::NativeAdLoader> CreateNativeAdLoader(const std::string& placementId) override;

    // App identifiers in the order Initialise received them.
    const std::vector<std::string>& initialisations() const { return initialisations_; }
    // Loaders made so far, still alive.
    std::vector<std::shared_ptr<DesktopNativeAdLoader>> loaders() const;

    // Applies to loads asked for from now on.
    void SetSuccessMode(bool succeed, int loadMilliseconds) { schedule_->SetSuccessMode(succeed, loadMilliseconds); }

private:
    engine::Engine& engine_;
    std::shared_ptr<NativeAdSchedule> schedule_;
    int callbackId_ = 0;
    std::vector<std::string> initialisations_;
    std::vector<std::weak_ptr<DesktopNativeAdLoader>> loaders_;
};

}  // namespace desktop
