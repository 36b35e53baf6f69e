#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/plugin/NativeAd.h"
#include "engine/plugin/NativeAdLoader.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"

namespace game {

// The ad cell of a levels strip, in the look of a card. Its object has three children: 0 the
// network ad (picture, headline, call to action, ad-choices logo) fed by the mobile-ads SDK, 1 the
// game's own fallback ad for one of the maker's other games (a cover from the cross-promotion
// catalogue), 2 the placeholder shown while neither is. The strip's snapping controller decides
// when an ad is asked for and which view shows (it calls the operations below by name); the
// main menu hides the cell behind its rate prompts and asks for a new ad after a paid video.
//
// Each request gets a loader of its own; an answer from an earlier, dropped loader is ignored, so
// a late answer can never replace a newer ad. A new ad replaces the pictures of the one before:
// what it does not bring is cleared, never kept from the old ad.
class FacebookNativeAd : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr engine::Color kPlaceholderTint{0.7f, 0.7f, 0.7f, 1};

    // ---- Set by the scene.
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> callToAction;
    engine::Ref<engine::Button> callToActionButton;
    engine::Ref<engine::Image> adChoiceIcon;
    engine::Ref<engine::RawImage> kestrovaAdIcon;
    engine::Ref<engine::Text> kestrovaAdTitle;
    // The cell has the fallback view; without it the cell shows nothing where it would stand.
    bool dualAd = true;
    bool loadOnAwake = false;

    // ---- Run time.
    std::string kestrovaAdURL;
    // The last ad that arrived.
    std::optional<engine::NativeAd> nativeAd;

    void LoadAd();
    void HandleNativeAdLoaded(const engine::NativeAd& ad);
    void HandleNativeAdFailedToLoad(const std::string& reason);
    void ShowNativeAd();
    // The fallback ad in place of the network ad; the placeholder when the catalogue has no cover
    // to show (or the cell has no fallback view).
    void HideNativeAd();
    void HideBothAds();
    // A random promoted game with a cover in the fallback view; with none, the view stays as it is.
    void SetDefaultAdParameters();
    void EnableAllClicks();
    void DisableAllClicks();
    // The fallback view's button: the promoted game's store page.
    void GoToMarket();
    // The network ad's call-to-action button: the press goes to the SDK, which opens the ad.
    void CallToActionPressed();
    void LoadAdWithDelay(float delay);
    engine::Routine LoadadWithDelayCoroutine(float delay);

    // The request in flight or answered last; none before the first.
    const std::shared_ptr<engine::NativeAdLoader>& loader() const { return loader_; }
    // True when the fallback view holds a promoted game.
    bool fallbackFilled() const { return fallbackFilled_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetView(int child, bool on) const;
    void SetClicks(bool on) const;

    std::shared_ptr<engine::NativeAdLoader> loader_;
    bool fallbackFilled_ = false;

public:
    // The names the levels strip reaches it by, on whatever object holds it.
    static constexpr auto kLoadAd = engine::Named("LoadAd", &FacebookNativeAd::LoadAd);
    static constexpr auto kShowNativeAd = engine::Named("ShowNativeAd", &FacebookNativeAd::ShowNativeAd);
    static constexpr auto kHideNativeAd = engine::Named("HideNativeAd", &FacebookNativeAd::HideNativeAd);
};

}  // namespace game
