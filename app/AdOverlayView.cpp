/*
 * Covers the game with a dark captioned screen while an ad overlay is active, and blanks input on
 * demand. The cover is built once and starts hidden; each LateUpdate copies the overlay's state
 * onto it. The input filter wraps another backend and asks its callback after each poll whether to
 * drop what was read.
 */
#include "app/AdOverlayView.h"

#include "desktop/plugin/FullScreenAdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"

namespace app {
namespace {

// Anchors on the parent's corners plus a zero size delta make the object fill its parent at any
// size. The object must have been created with a RectTransform.
engine::RectTransform* Stretch(engine::GameObject* o) {
    auto* r = dynamic_cast<engine::RectTransform*>(o->transform());
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
    return r;
}

}  // namespace

AdOverlayView* AdOverlayView::Create(engine::Engine& engine, desktop::FullScreenAdOverlay& overlay) {
    engine::GameObject* root = engine.persistentScene().CreateObject<engine::RectTransform>("DesktopAdOverlay");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(32000);  // above every screen of the game
    auto* view = root->AddComponent<AdOverlayView>();
    view->overlay_ = &overlay;

    engine::GameObject* screen = root->CreateChild<engine::RectTransform>("Screen");
    Stretch(screen);
    auto* dark = engine::AddGraphic<engine::Image>(*screen);
    dark->SetColor({0.05f, 0.06f, 0.09f, 0.96f});
    engine::GameObject* label = screen->CreateChild<engine::RectTransform>("Caption");
    Stretch(label);
    auto* text = engine::AddGraphic<engine::Text>(*label);
    text->SetFontSize(64);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({0.95f, 0.93f, 0.88f, 1});
    view->screen_ = screen;
    view->caption_ = text;
    screen->SetActive(false);
    return view;
}

void AdOverlayView::LateUpdate() {
    const bool up = overlay_ && overlay_->active();
    if (screen_->activeSelf() != up) screen_->SetActive(up);
    if (up) caption_->SetText(overlay_->caption());
}

void SwallowingInput::Poll(engine::InputFrame& frame) {
    // The wrapped source is polled even while input is swallowed, so it sees the same calls either
    // way.
    inner_.Poll(frame);
    if (!swallow_ || !swallow_()) return;
    // Screen size, dpi and pointer position outlive the wipe; the rest of the frame falls back to
    // its defaults.
    const engine::InputFrame kept = frame;
    frame = engine::InputFrame{};
    frame.screenWidth = kept.screenWidth;
    frame.screenHeight = kept.screenHeight;
    frame.dpi = kept.dpi;
    frame.mousePosition = kept.mousePosition;
}

}  // namespace app
