#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/plugin/NativeAdLoader.h"

namespace desktop {

class NativeAdSchedule;

// A native-ad loader of the ads stand-in. Its loads are settled by the schedule of the
// DesktopMobileAds that made it, at the start of a later frame.
class DesktopNativeAdLoader : public engine::NativeAdLoader,
                              public std::enable_shared_from_this<DesktopNativeAdLoader> {
public:
    DesktopNativeAdLoader(std::string placementId, std::weak_ptr<NativeAdSchedule> schedule)
        : placementId_(std::move(placementId)), schedule_(std::move(schedule)) {}

    const std::string& placementId() const override { return placementId_; }
    void Load() override;
    void RegisterView(engine::NativeAdView view, engine::GameObject* object) override;
    void PressCallToAction() override;

    // Registered views as (part, object name), in order.
    const std::vector<std::pair<engine::NativeAdView, std::string>>& registeredViews() const { return views_; }
    const std::optional<engine::NativeAd>& loadedAd() const { return ad_; }
    int loadCount() const { return loads_; }
    int callToActionPresses() const { return presses_; }

    // Called by the schedule.
    void Settle(bool loaded, const engine::NativeAd& ad, const std::string& reason);

private:
    std::string placementId_;
    std::weak_ptr<NativeAdSchedule> schedule_;
    std::vector<std::pair<engine::NativeAdView, std::string>> views_;
    std::optional<engine::NativeAd> ad_;
    int loads_ = 0;
    int presses_ = 0;
};

}  // namespace desktop
