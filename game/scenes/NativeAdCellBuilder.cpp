/*
 * Builds the ad cell of a levels strip as three stacked views shaped like a level card, of which
 * just the placeholder starts active. Sizes and places come from the areas of the card skin, with
 * fixed fallbacks, and Centre turns them into canvas positions. Build hands the ad component the
 * widgets it fills, wires the buttons to its methods by name, and finally tells the strip that it
 * has an ad cell.
 */
#include "game/scenes/NativeAdCellBuilder.h"

#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/RawImage.h"
#include "game/menu/FacebookNativeAd.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/scenes/Skin.h"
#include "game/scenes/UiKit.h"
#include "game/state/LanguageManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using K = UiKit;
using L = LanguageManager;

constexpr const char* kCard = "card_level_open";

// A width of zero or less counts as an area the skin does not define, and the whole fallback
// rectangle is then used, never a mix of the two.
engine::Rect AreaOr(std::string_view area, engine::Rect fallback) {
    const engine::Rect r = Skin::Area(kCard, area);
    return r.width > 0 ? r : fallback;
}

// The centre of a card area, from the card's centre.
Vector2 Centre(const engine::Rect& area) {
    // Areas are measured from the card's top left with y downward, positions from its centre with
    // y upward. On a 360 x 470 card the fallback window {34, 92, 292, 190} gives x = 34 + 146 -
    // 180 = 0 and y = 235 - 187 = 48.
    const float w = Skin::Find(kCard).width > 0 ? Skin::Find(kCard).width : 360;
    const float h = Skin::Find(kCard).height > 0 ? Skin::Find(kCard).height : 470;
    return {area.x + area.width / 2 - w / 2, h / 2 - (area.y + area.height / 2)};
}

struct Areas {
    engine::Rect window = AreaOr("window", {34, 92, 292, 190});
    engine::Rect header = AreaOr("header", {64, 6, 232, 66});
    engine::Rect pill = AreaOr("stars", {44, 296, 272, 56});
    engine::Rect footer = AreaOr("footer", {40, 362, 280, 78});
};

// One view: a dark backing in the card's window for what shows there, the card over it.
GameObject* View(GameObject* face, const char* name, const Areas& a, GameObject** window) {
    GameObject* view = K::Fill(face, name);
    // Eight units larger than the window, so the backing reaches four units under the card's frame
    // on each side and no gap shows at the edge.
    K::Solid(view, "Backing", {0.20f, 0.13f, 0.09f, 1}, {a.window.width + 8, a.window.height + 8}, Centre(a.window));
    *window = K::Node(view, "Window", {a.window.width, a.window.height}, Centre(a.window));
    // Added last so that it draws over the window; what callers later put into the window stays
    // behind the card's frame.
    K::PictureOn(K::Fill(view, "Card"), kCard);
    return view;
}

}  // namespace

GameObject* NativeAdCellBuilder::Build(GameObject* content, ScrollRectSnapController* strip) {
    const Areas a;
    GameObject* cell = K::Node(content, ScrollRectSnapController::kNativeAdName, {340, 444});
    cell->AddComponent<engine::Canvas>();
    GameObject* face = K::Node(cell, ScrollRectSnapController::kNativeAdName, {360, 470});
    // The face is laid out at the card's 360 x 470 and scaled by 340 / 360, about 0.944, which
    // makes it 340 x 444 and fits the cell.
    face->transform()->SetLocalScale({340.0f / 360, 340.0f / 360, 1});
    auto* ad = face->AddComponent<FacebookNativeAd>();

    // 0: the network ad: its headline at the top, its picture in the window, its call to action
    // in the card's slot and the ad-choices logo in the corner below.
    GameObject* window = nullptr;
    GameObject* network = View(face, "NetworkAd", a, &window);
    ad->iconImage = K::Solid(window, "Picture", {1, 1, 1, 1}, {a.window.width, a.window.height});
    ad->title = K::Label(network, "Headline", "", {a.header.width - 10, a.header.height - 6}, Centre(a.header), 20, K::kInk);
    engine::Button* action = K::TextButton(network, "CallToAction", "green", "", {a.pill.width, a.pill.height + 10},
                                           Centre(a.pill));
    ad->callToActionButton = action;
    // Relies on the text button naming its caption child "Text"; the result of Find is used
    // without a check.
    ad->callToAction = action->gameObject()->Find("Text")->GetComponent<engine::Text>();
    action->onClick().AddBinding(ad, "CallToActionPressed");
    ad->adChoiceIcon = K::Solid(network, "AdChoices", {1, 1, 1, 1}, {44, 44},
                                {Centre(a.footer).x + a.footer.width / 2 - 30, Centre(a.footer).y});

    // 1: the game's own ad for one of the maker's other games.
    GameObject* fallback = View(face, "KestrovaAd", a, &window);
    ad->kestrovaAdIcon = engine::AddGraphic<engine::RawImage>(*K::Fill(window, "Cover"));
    ad->kestrovaAdTitle = K::Label(fallback, "Name", "", {a.header.width - 10, a.header.height - 6}, Centre(a.header), 24,
                                   K::kInk);
    K::Label(fallback, "Sponsor", L::texts.freeSimilarGames, {a.pill.width - 20, a.pill.height}, Centre(a.pill), 22, K::kCream);
    // The text is read once, while the cell is built; an empty translation falls back to the
    // English word.
    engine::Button* install = K::TextButton(fallback, "InstallButton", "green", L::texts.installNow.empty() ? "Install" : L::texts.installNow,
                                            {a.footer.width - 40, a.footer.height - 8}, Centre(a.footer));
    install->onClick().AddBinding(ad, "GoToMarket");
    // The picture window is a button too, with the same action as the install button below it.
    K::MakeButton(window)->onClick().AddBinding(ad, "GoToMarket");

    // 2: the placeholder, until an ad shows.
    GameObject* placeholder = View(face, "Placeholder", a, &window);
    // The height follows from the width by the logo's 1100 x 477 shape: a window 292 wide gives
    // 252 x about 109.
    K::Picture(window, "Logo", "logo", {a.window.width - 40, (a.window.width - 40) * 477 / 1100})->SetColor({1, 1, 1, 0.6f});
    K::Label(placeholder, "Header", L::texts.freeSimilarGames, {a.header.width - 10, a.header.height - 6}, Centre(a.header), 22,
             K::kInk);
    K::Label(placeholder, "Loading", L::texts.loading, {a.pill.width - 20, a.pill.height}, Centre(a.pill), 24, K::kCream);

    network->SetActive(false);
    fallback->SetActive(false);
    ad->dualAd = true;
    ad->loadOnAwake = false;

    // Beside the middle, a tap pages toward the cell, as on a level card.
    auto* page = cell->AddComponent<engine::Button>();
    page->SetTransition(engine::Selectable::Transition::None);
    // The listener can outlive the strip, so it holds a Ref and checks it on each tap instead of
    // keeping the raw pointer.
    const engine::Ref<ScrollRectSnapController> owner(strip);
    page->onClick().AddListener([owner] {
        ScrollRectSnapController* s = owner.get();
        if (!s || s->nativeAdIndex < 0) return;
        // One tap makes one step: with the strip at 3 and the ad at 5 it goes forward, at 7
        // backward, and when the ad is already in the middle neither branch runs.
        if (s->currentElement < s->nativeAdIndex) s->ForwardButtonPressed();
        else if (s->currentElement > s->nativeAdIndex) s->BackwardButtonPressed();
    });
    cell->SetAsFirstSibling();
    strip->hasNativeAd = true;
    return cell;
}

}  // namespace game
