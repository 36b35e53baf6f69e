/*
 * Shows an object's name, picture or cut-out in a bar slot, either at once or through a timed
 * swap. The three Refresh calls pack their content into a Pending and hand it to BeginSwap, which
 * notes it in the fields, starts the departing animation and launches SwapRoutine. After the wait,
 * SwapRoutine passes its own copy to Apply and plays the coming animation. The noted fields serve
 * OnEnable, which finishes a swap cut short by hiding the slot. isRefreshingInterface links the
 * two paths: whichever shows the latest content clears it.
 */
#include "game/play/HiddenObjectInterface.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"
#include "game/play/ObjectProperties.h"

namespace game {

const engine::ClassTable& HiddenObjectInterface::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetText", &HiddenObjectInterface::SetText)
                                  .Method("RefreshTextGraphics", &HiddenObjectInterface::RefreshTextGraphics);
    return table;
}

void HiddenObjectInterface::SetImage(engine::SpriteRef sprite) {
    if (engine::Image* image = hiddenObjectImage.get()) image->SetSprite(std::move(sprite));
}

void HiddenObjectInterface::SetText(const std::string& text) {
    if (engine::Text* label = hiddenObjectText.get()) label->SetText(text);
}

void HiddenObjectInterface::SetRawImage(engine::RawImage* rawImage) { hiddenObjectRawImage = rawImage; }

void HiddenObjectInterface::RefreshTextGraphics(const std::string& text) {
    Pending p;
    p.kind = kText;
    p.text = text;
    BeginSwap(std::move(p));
}

void HiddenObjectInterface::RefreshImageGraphics(engine::SpriteRef sprite) {
    Pending p;
    p.kind = kPicture;
    p.sprite = std::move(sprite);
    BeginSwap(std::move(p));
}

void HiddenObjectInterface::RefreshRawImageGraphics(const engine::RawImage* rawImage) {
    Pending p;
    p.kind = kCutOut;
    // The rectangle is copied here, so the source may change or vanish during the wait. Null
    // selects the full 0 to 1 range.
    p.uvRect = rawImage ? rawImage->uvRect() : engine::Rect{0, 0, 1, 1};
    BeginSwap(std::move(p));
}

float HiddenObjectInterface::SlotHeightFor(const engine::SpriteRef& sprite) {
    if (!sprite) return kTallSlotHeight;
    const engine::Rect r = sprite->rect();
    // Both sides must be under the limit: 69 by 69 gives 70, while 69 by 70 gives 150, as does a
    // null sprite.
    return r.height < kSmallPictureLimit && r.width < kSmallPictureLimit ? kShortSlotHeight : kTallSlotHeight;
}

void HiddenObjectInterface::BeginSwap(Pending content) {
    // Only the newest content is kept in these fields, since that is what OnEnable must show; each
    // running routine carries its own copy.
    methodToBeCalled = content.kind;
    switch (content.kind) {
        case kText: textToRefresh = content.text; break;
        case kPicture: spriteToRefresh = content.sprite; break;
        case kCutOut: rawImageToRefresh = content.uvRect; break;
    }
    isRefreshingInterface = true;
    PlayState(kDepartingState);
    const unsigned serial = ++swapSerial_;
    // A hidden slot runs no routine: its swap stays pending and completes when it is shown.
    if (!gameObject()->activeInHierarchy()) return;
    // Finished handles are dropped before adding one, so the list does not grow with every swap.
    std::erase_if(swaps_, [](const engine::RoutineHandle& h) { return h.done(); });
    swaps_.push_back(StartCoroutine(SwapRoutine(std::move(content), serial)));
}

engine::Routine HiddenObjectInterface::SwapRoutine(Pending content, unsigned serial) {
    co_await engine::WaitForSeconds{kSwapSeconds};
    Apply(content);
    PlayState(kComingState);
    // With swaps begun at 0 s and 0.3 s, the first applies at 0.7 s but holds serial 1 against 2,
    // so the flag stays set until the second applies at 1.0 s.
    if (serial == swapSerial_) isRefreshingInterface = false;
}

void HiddenObjectInterface::OnEnable() {
    if (!isRefreshingInterface) return;
    isRefreshingInterface = false;
    // Swaps that outlived a disabled component would show older content after this one.
    for (const engine::RoutineHandle& h : swaps_) StopCoroutine(h);
    swaps_.clear();
    Pending p;
    switch (methodToBeCalled) {
        case kText: p.kind = kText, p.text = textToRefresh; break;
        case kPicture: p.kind = kPicture, p.sprite = spriteToRefresh; break;
        case kCutOut: p.kind = kCutOut, p.uvRect = rawImageToRefresh; break;
        default: return;  // nothing known to show
    }
    Apply(p);
    PlayState(kComingState);
}

void HiddenObjectInterface::Apply(const Pending& content) {
    switch (content.kind) {
        case kText:
            SetText(content.text);
            break;
        case kPicture:
            if (engine::Image* image = hiddenObjectImage.get()) {
                image->SetSprite(content.sprite);
                // Only the height follows the picture; the width is kept.
                if (auto* rect = dynamic_cast<engine::RectTransform*>(image->transform()))
                    rect->SetSizeDelta({rect->sizeDelta().x, SlotHeightFor(content.sprite)});
            }
            break;
        case kCutOut:
            if (engine::RawImage* raw = hiddenObjectRawImage.get()) raw->SetUvRect(content.uvRect);
            break;
    }
}

void HiddenObjectInterface::PlayState(std::string_view state) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(state, 0, 0);
}

}  // namespace game
