#include "game/play/ResultsLayout.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

namespace game {

namespace {

engine::RectTransform* RectOf(engine::GameObject* o) {
    return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
}

void Place(engine::GameObject* o, engine::Vector2 at) {
    if (engine::RectTransform* rect = RectOf(o)) rect->SetAnchoredPosition(at);
}

void Scale(engine::GameObject* o, float s) {
    if (o && o->transform()->localScale().x != s) o->transform()->SetLocalScale({s, s, 1});
}

}  // namespace

ResultsPlaces ResultsLayout::Places(engine::Vector2 canvasSize) {
    const float halfWidth = canvasSize.x / 2;
    const float offerHalf = kOfferSize.x / 2;
    ResultsPlaces p;
    // Beside the board, as far out as the screen lets them and never nearer than a gap from it.
    const float beside = std::min(kBesidePlace.x, halfWidth - kMargin - offerHalf);
    if (beside - offerHalf >= kBoardSize.x / 2 + kGap) {
        p.fillStar = {-beside, kBesidePlace.y};
        p.doubleCoins = {beside, kBesidePlace.y};
        return p;
    }
    // Under the board: board and offers shrunk alike as far as the height asks, the board further
    // where the width asks (the offers then no further than three quarters, while a row of two
    // with a gap between fits the width); both together in the middle of the screen.
    const float offerHeight = kOfferSize.y / 2 + kOfferBelow;
    const float room = canvasSize.y - 2 * kMargin - kGap;
    const float together = std::min({1.0f, (halfWidth - kMargin) / kBoardReach, room / (kBoardSize.y + offerHeight)});
    const float rowFit = (canvasSize.x - 2 * kMargin) / (2 * kOfferSize.x + 2 * kGap);
    p.rowScale = std::clamp(std::min(rowFit, std::max(together, kSmallestOffers)), 0.1f, 1.0f);
    p.boardScale = std::clamp(std::min(together, (room - offerHeight * p.rowScale) / kBoardSize.y), 0.1f, 1.0f);
    const float k = p.rowScale;
    const float s = p.boardScale;
    const float top = (kBoardSize.y * s + kGap + offerHeight * k) / 2;
    p.board = {0, top - kBoardSize.y / 2 * s};
    const float rowY = top - kBoardSize.y * s - kGap - kOfferSize.y / 2 * k;
    // Under the board's sides where there is room, else side by side with a gap between.
    const float x = std::max((offerHalf + kGap) * k, std::min(kBoardSize.x / 2 * s - offerHalf * k, halfWidth - kMargin - offerHalf * k));
    p.fillStar = engine::Vector2{-x, rowY} / k;
    p.doubleCoins = engine::Vector2{x, rowY} / k;
    return p;
}

void ResultsLayout::BringOver(engine::GameObject* popUp, engine::GameObject* offer) {
    if (!popUp || !offer || !row) return;
    popUp->transform()->SetParent(row->transform(), false);
    popUp->SetAsLastSibling();
    if (std::none_of(followers_.begin(), followers_.end(), [popUp](const Follower& f) { return f.popUp.get() == popUp; }))
        followers_.push_back({engine::Ref<engine::GameObject>(popUp), engine::Ref<engine::GameObject>(offer)});
    if (engine::RectTransform* at = RectOf(offer)) Place(popUp, at->anchoredPosition());
}

void ResultsLayout::Apply() {
    engine::RectTransform* rect = RectOf(gameObject());
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const engine::Vector2 size = canvas->size();
    if (size == applied_) return;
    applied_ = size;
    const ResultsPlaces p = Places(size);
    Scale(board.get(), p.boardScale);
    Place(board.get(), p.board);
    Scale(row.get(), p.rowScale);
    Place(fillStar.get(), p.fillStar);
    Place(doubleCoins.get(), p.doubleCoins);
    for (const Follower& f : followers_)
        if (f.popUp && f.offer && f.popUp->transform()->parent() == row->transform())
            if (engine::RectTransform* at = RectOf(f.offer.get())) Place(f.popUp.get(), at->anchoredPosition());
}

}  // namespace game
