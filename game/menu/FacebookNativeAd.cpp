/*
 * Switches an ad cell between three child views: a network ad, a fallback game and a placeholder.
 * LoadAd creates a loader and hangs two callbacks on it; a good answer fills and shows view 0, a
 * failed one goes through HideNativeAd to the fallback or the placeholder. loader_ decides whether
 * an answer still counts, and fallbackFilled_ decides between views 1 and 2. Enabling the cell
 * draws a fallback game in advance, while disabling it empties that view, returns to the
 * placeholder and turns the clicks off.
 */
#include "game/menu/FacebookNativeAd.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/plugin/MobileAds.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"

namespace game {

const engine::ClassTable& FacebookNativeAd::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method(kLoadAd)
                                  .Method(kShowNativeAd)
                                  .Method(kHideNativeAd)
                                  .Method("HideBothAds", &FacebookNativeAd::HideBothAds)
                                  .Method("SetDefaultAdParameters", &FacebookNativeAd::SetDefaultAdParameters)
                                  .Method("EnableAllClicks", &FacebookNativeAd::EnableAllClicks)
                                  .Method("DisableAllClicks", &FacebookNativeAd::DisableAllClicks)
                                  .Method("GoToMarket", &FacebookNativeAd::GoToMarket)
                                  .Method("CallToActionPressed", &FacebookNativeAd::CallToActionPressed)
                                  .Method("LoadAdWithDelay", &FacebookNativeAd::LoadAdWithDelay)
                                  .Coroutine("LoadadWithDelayCoroutine", &FacebookNativeAd::LoadadWithDelayCoroutine);
    return table;
}

namespace {

// An ad's picture by the resource name the SDK gave; none when it is missing or damaged.
engine::SpriteRef AdPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto bytes = engine::Resources::LoadBytes(name);
    if (!bytes) {
        engine::Log::Warning("Native ad picture '" + name + "' is missing");
        return nullptr;
    }
    auto texture = engine::Texture::Decode(*bytes, name);
    return texture ? engine::Sprite::FromTexture(std::move(texture)) : nullptr;
}

// Shows the picture, or nothing at all: a picture the new ad lacks is not kept from the old one.
void SetPicture(engine::Image* image, engine::SpriteRef picture) {
    if (!image) return;
    // Tested before the move below, because picture can no longer be relied on once it has been
    // handed over.
    image->SetEnabled(picture != nullptr);
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
}

void Register(engine::NativeAdLoader& loader, engine::NativeAdView view, engine::Component* shown) {
    // A view the scene left out is skipped, so a cell without, say, an ad-choices logo still
    // registers the others.
    if (shown) loader.RegisterView(view, shown->gameObject());
}

}  // namespace

void FacebookNativeAd::Awake() {
    // Nothing in this class turns the clicks on again by itself; that takes a call to
    // EnableAllClicks.
    DisableAllClicks();
    if (loadOnAwake) LoadAd();
}

void FacebookNativeAd::OnEnable() { SetDefaultAdParameters(); }

void FacebookNativeAd::OnDisable() { HideBothAds(); }

void FacebookNativeAd::SetView(int child, bool on) const {
    // An index past the last child is ignored, so a cell with fewer views can go through the same
    // calls.
    if (child < gameObject()->childCount()) gameObject()->GetChild(child)->SetActive(on);
}

void FacebookNativeAd::LoadAd() {
    engine::Log::Info("LoadAd");
    engine::MobileAds* ads = engine::MobileAds::Current();
    std::shared_ptr<engine::NativeAdLoader> loader =
        ads ? ads->CreateNativeAdLoader(GlobalVariables::state.platform.nativeAdPlacementID) : nullptr;
    if (!loader) {
        // A build without the SDK: the game's own ad stands in, and the network is not blamed.
        engine::Log::Info("No native ads in this build; the cell shows the game's own ad");
        // Clearing the loader also shuts out an earlier request: its late answer no longer matches
        // loader_ and is dropped.
        loader_ = nullptr;
        HideNativeAd();
        return;
    }
    // The earlier request is dropped with its loader; its answer, should the SDK still send one,
    // finds another loader here and is ignored.
    loader_ = loader;
    // The callbacks can outlive the cell, so they hold a Ref that is tested on each answer instead
    // of a bare this. The loader's address is only compared, never followed; capturing the shared
    // pointer instead would let the loader keep itself alive through its own callback.
    const engine::Ref<FacebookNativeAd> self(this);
    const engine::NativeAdLoader* asked = loader.get();
    auto current = [self, asked]() -> FacebookNativeAd* {
        FacebookNativeAd* cell = self.get();
        if (!cell || cell->loader_.get() != asked) {
            engine::Log::Info("The answer to a dropped native-ad request is ignored");
            return nullptr;
        }
        return cell;
    };
    loader->SetOnLoaded([current](const engine::NativeAd& ad) {
        if (FacebookNativeAd* cell = current()) cell->HandleNativeAdLoaded(ad);
    });
    loader->SetOnFailed([current](const std::string& reason) {
        if (FacebookNativeAd* cell = current()) cell->HandleNativeAdFailedToLoad(reason);
    });
    // Comes last: loader_ and both callbacks must be in place in case the answer arrives during
    // this call.
    loader->Load();
}

void FacebookNativeAd::HandleNativeAdLoaded(const engine::NativeAd& ad) {
    nativeAd = ad;
    // The first of the ad's images wins and the icon stands in when there are none; with neither,
    // AdPicture gets an empty name and the image is switched off.
    SetPicture(iconImage.get(), AdPicture(!ad.images.empty() ? ad.images.front() : ad.icon));
    if (title) title->SetText(ad.headline);
    if (callToAction) callToAction->SetText(ad.callToAction);
    // Each request has a fresh loader, so the views are registered again for each ad that arrives.
    if (loader_) {
        Register(*loader_, engine::NativeAdView::CallToAction, callToActionButton.get());
        Register(*loader_, engine::NativeAdView::Icon, iconImage.get());
        Register(*loader_, engine::NativeAdView::AdChoices, adChoiceIcon.get());
        Register(*loader_, engine::NativeAdView::Headline, title.get());
    }
    SetPicture(adChoiceIcon.get(), AdPicture(ad.adChoicesLogo));
    // The strip shows this ad again, rather than asking anew, when the cell comes back in reach.
    if (engine::GameObject* cell = gameObject()->parent())
        if (engine::GameObject* content = cell->parent())
            if (auto* strip = content->GetComponent<ScrollRectSnapController>()) strip->nativeAdShown = true;
    ShowNativeAd();
    engine::Log::Info("AdLoadedHandler");
}

void FacebookNativeAd::HandleNativeAdFailedToLoad(const std::string& reason) {
    HideNativeAd();
    // Any failure clears this flag, whatever the reason. The path without a loader in LoadAd calls
    // HideNativeAd directly and so leaves the flag alone.
    GlobalVariables::state.platform.isInternetAvailable = false;
    engine::Log::Info("AdFailedToLoadHandler: " + reason);
}

void FacebookNativeAd::ShowNativeAd() {
    SetView(0, true);
    if (dualAd) SetView(1, false);
    SetView(2, false);
}

void FacebookNativeAd::HideNativeAd() {
    // Draws a new game on each call, with three outcomes: a dual cell holding a game shows view 1,
    // a dual cell without one shows view 2, and a cell that is not dual shows none of them. An
    // earlier draw still counts when the new one finds no catalogue, as fallbackFilled_ is not
    // cleared on that path.
    bool fallback = false;
    if (dualAd) {
        SetDefaultAdParameters();
        fallback = fallbackFilled_;
        SetView(1, fallback);
    }
    SetView(0, false);
    // With no promoted game to show, the placeholder holds the cell rather than an empty view;
    // a cell without the fallback view shows nothing here.
    SetView(2, dualAd && !fallback);
}

void FacebookNativeAd::HideBothAds() {
    if (dualAd) {
        if (kestrovaAdIcon) {
            kestrovaAdIcon->SetTexture(nullptr);
            kestrovaAdIcon->SetColor(kPlaceholderTint);
        }
        // Cleared along with the picture, so HideNativeAd cannot show view 1 until another draw
        // has filled it.
        fallbackFilled_ = false;
        SetView(1, false);
    }
    SetView(0, false);
    SetView(2, true);
    DisableAllClicks();
}

void FacebookNativeAd::SetDefaultAdParameters() {
    CrossPromotion* catalogue = CrossPromotion::Instance();
    if (!catalogue) return;
    const auto& covers = catalogue->coversCrossPromotionData;
    // Guards the draw below, which needs at least one entry to choose from. Leaving early keeps
    // title, picture, link and fallbackFilled_ as they were.
    if (covers.empty()) return;
    const CrossPromotionData& game = covers[static_cast<size_t>(engine::Random::Shared().Below(static_cast<int>(covers.size())))];
    if (kestrovaAdTitle) kestrovaAdTitle->SetText(game.Title(LanguageManager::selectedLanguage));
    if (kestrovaAdIcon) kestrovaAdIcon->SetTexture(game.appIcon);
    kestrovaAdURL = game.link;
    fallbackFilled_ = true;
}

void FacebookNativeAd::SetClicks(bool on) const {
    // Only the colliders are switched, so the views stay visible while they take no taps. The
    // call-to-action button is not in the list and is unaffected. The casts give the image and
    // text pointers the one common type that a braced list needs.
    for (const engine::Component* view : {static_cast<const engine::Component*>(iconImage.get()),
                                          static_cast<const engine::Component*>(adChoiceIcon.get()),
                                          static_cast<const engine::Component*>(title.get())})
        if (view)
            if (auto* collider = view->gameObject()->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(on);
}

void FacebookNativeAd::EnableAllClicks() { SetClicks(true); }
void FacebookNativeAd::DisableAllClicks() { SetClicks(false); }

void FacebookNativeAd::GoToMarket() {
    // The link is empty until the first draw from the catalogue has set it.
    if (kestrovaAdURL.empty()) return;
    CrossPromotion::OpenGameLink(kestrovaAdURL);
}

void FacebookNativeAd::CallToActionPressed() {
    // A loader alone is not enough: it exists from the moment of the request, while nativeAd stays
    // empty until the first ad arrives.
    if (loader_ && nativeAd) loader_->PressCallToAction();
}

// Each call starts a wait of its own, so two calls make two requests; the later LoadAd replaces
// loader_, and an answer still due to the earlier one is ignored.
void FacebookNativeAd::LoadAdWithDelay(float delay) { StartCoroutine(LoadadWithDelayCoroutine(delay)); }

engine::Routine FacebookNativeAd::LoadadWithDelayCoroutine(float delay) {
    co_await engine::WaitForSeconds{delay};
    LoadAd();
}

}  // namespace game
