/*
 * Lays out a strip of cards and keeps it resting on one of them. SetScrollRect works out a resting
 * position per card in snapPositions; Update compares the strip's place with them to find
 * currentElement, and glides toward newLerpPosition while lerping is set. Arrows and taps merely
 * choose a new card and target, and that same glide carries them out. A horizontal strip also
 * drives card size and an ad cell, while a vertical one reports its card to the menu as the
 * selected world. Paging does nothing until a layout has filled snapPositions.
 */
#include "game/menu/FacebookNativeAd.h"
#include "game/menu/ScrollRectSnapController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/LevelSelectManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"
#include "engine/text/Numbers.h"

namespace game {

using G = GlobalVariables;

const engine::ClassTable& ScrollRectSnapController::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetScrollRect", &ScrollRectSnapController::SetScrollRect)
                                  .Method("ForwardButtonPressed", &ScrollRectSnapController::ForwardButtonPressed)
                                  .Method("BackwardButtonPressed", &ScrollRectSnapController::BackwardButtonPressed)
                                  .Method("SelectWorld", &ScrollRectSnapController::SelectWorld)
                                  .Method("SelectLevel", &ScrollRectSnapController::SelectLevel)
                                  .Coroutine(kButtonPressed)
                                  .Coroutine("SetScrollRectAfterAFrame", &ScrollRectSnapController::SetScrollRectAfterAFrame)
                                  .Coroutine("RearangeListOfElements", &ScrollRectSnapController::RearangeListOfElements);
    return table;
}

// The scroll rectangle belongs to the parent object. It may be missing, and callers then treat the
// strip as standing still.
engine::ScrollRect* ScrollRectSnapController::scrollView() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<engine::ScrollRect>() : nullptr;
}

// The strip is its own content: the object carrying this component is the one that moves.
engine::RectTransform* ScrollRectSnapController::content() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

// The strip's place along its scrolling axis, in the same measure as snapPositions. Without a
// rectangle it reads as 0.
float ScrollRectSnapController::ContentPosition() const {
    const engine::RectTransform* rect = content();
    if (!rect) return 0;
    return horizontalList ? rect->anchoredPosition().x : rect->anchoredPosition().y;
}

void ScrollRectSnapController::SetContentPosition(engine::Vector3 position) {
    if (engine::RectTransform* rect = content()) rect->SetAnchoredPosition({position.x, position.y});
}

// ---- Creation and lifetime.

void ScrollRectSnapController::Awake() {
    if (G::state.platform.isAmazon && horizontalList && hasNativeAd) {
        // The other store's edition shows no native ads: the cell goes for good.
        for (int i = 0; i < gameObject()->childCount(); ++i) {
            engine::GameObject* child = gameObject()->GetChild(i);
            if (child->name() != kNativeAdName) continue;
            // Switched off as well as destroyed, so that the layout at the end of Awake, which
            // counts active children, leaves the cell out whether or not the object is still among
            // the children.
            child->SetActive(false);
            engine::Engine::Current().Destroy(child);
            break;
        }
        nativeAdIndex = -1;
        hasNativeAd = false;
        nativeAd = nullptr;
    }
    dotsCreated = false;
    levelClicked = false;
    nativeAdPositionSet = false;
    if (LevelSelectControler* registry = LevelSelectControler::Instance()) {
        forwardButton = registry->currentScrollForwardButton;
        backwardButton = registry->currentScrollBackwardButton;
    }
    // Comes last because the layout needs the ad cell settled and the flags above reset.
    SetScrollRect();
}

void ScrollRectSnapController::OnEnable() {
    if (horizontalList && dotsCreated) {
        const engine::ScrollRect* scroll = scrollView();
        // A strip that is still moving is left to Update; one at rest may have stopped between two
        // cards when it was hidden, so it is sent to the nearest.
        if (!scroll || std::fabs(scroll->velocity().x) <= 0.01f) SetLerpPositionToClosestSnapPoint();
    }
    if (hasNativeAd) {
        // Counts active children only, as the layout does. With one inactive child, two active
        // cards and then the ad, the ad's index is 2, not 3.
        int index = 0;
        for (int i = 0; i < gameObject()->childCount(); ++i) {
            engine::GameObject* child = gameObject()->GetChild(i);
            if (!child->activeInHierarchy()) continue;
            if (child->name() == kNativeAdName) {
                nativeAdIndex = index;
                break;
            }
            ++index;
        }
    } else {
        nativeAdIndex = -1;
    }
}

void ScrollRectSnapController::OnDisable() {
    // With both flags down, the next time the strip is shown the ad cell may ask for a load again.
    nativeAdLoadedOnce = false;
    nativeAdShown = false;
}

void ScrollRectSnapController::OnApplicationPause(bool paused) {
    if (!paused) SetLerpPositionToClosestSnapPoint();
}

void ScrollRectSnapController::EnsureLaidOut() {
    // dotsCreated means that a layout has run, so repeated calls cost nothing and do not move the
    // strip.
    if (!dotsCreated) SetScrollRect();
}

// ---- Layout.

void ScrollRectSnapController::SetScrollRect() {
    // A glide still running would head for a position of the old layout, so it is ended before the
    // positions are worked out again.
    lerping = false;
    nativeAdShown = false;
    buttonPressed = false;
    auto* grid = gameObject()->GetComponent<engine::GridLayoutGroup>();
    engine::ScrollRect* scroll = scrollView();
    engine::RectTransform* rect = content();
    if (!grid || !rect) {
        engine::Log::Error("ScrollRectSnapController on " + gameObject()->name() +
                           ": the strip needs a grid layout and a rectangle; it stays as it is");
        return;
    }
    // A grid that has a cell size of its own wins over the component's fields; only a grid at 0 by
    // 0 takes its size from them. Spacing follows the same rule below.
    if (grid->cellSize() == engine::Vector2{0, 0}) {
        grid->SetCellSize({cellSizeX, cellSizeY});
    } else {
        cellSizeX = grid->cellSize().x;
        cellSizeY = grid->cellSize().y;
    }
    if (horizontalList) {
        if (scroll) {
            scroll->SetHorizontal(true);
            scroll->SetVertical(false);
        }
        if (grid->spacing() == engine::Vector2{0, 0})
            grid->SetSpacing({spacing, 0});
        else if (grid->spacing().x != 0)
            spacing = grid->spacing().x;
        grid->SetStartAxis(engine::GridLayoutGroup::Axis::Vertical);
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
        grid->SetConstraintCount(1);
        // Half the distance between two card centres, which is how far a card's hold reaches to
        // each side. A 400 wide cell with spacing 20 gives 210.
        currentElemCheckTemp = (cellSizeX + spacing) * 0.5f;
    } else {
        if (scroll) {
            scroll->SetHorizontal(false);
            scroll->SetVertical(true);
        }
        if (grid->spacing() == engine::Vector2{0, 0})
            grid->SetSpacing({0, spacing});
        else if (grid->spacing().y != 0)
            spacing = grid->spacing().y;
        grid->SetStartAxis(engine::GridLayoutGroup::Axis::Horizontal);
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(1);
        currentElemCheckTemp = (cellSizeY + spacing) * 0.5f;
    }
    if (scroll)
        if (auto* viewRect = dynamic_cast<engine::RectTransform*>(scroll->transform()))
            viewRect->SetSizeDelta({cellSizeX, cellSizeY});

    snapPositions.clear();
    listOfElements.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        engine::GameObject* child = gameObject()->GetChild(i);
        // Inactive children take no cell, so an index into listOfElements can differ from a
        // sibling index.
        if (!child->activeInHierarchy()) continue;
        listOfElements.emplace_back(child);
        if (child->name() == kNativeAdName) nativeAd = child;
    }
    // Set before the test for an empty strip, so that EnsureLaidOut does not lay out and warn
    // again each time.
    dotsCreated = true;
    const int n = elementCount();
    if (n == 0) {
        // An empty strip has nothing to centre; it keeps its place and takes no taps.
        engine::Log::Warning("ScrollRectSnapController on " + gameObject()->name() + ": the strip has no cards");
        return;
    }
    const float nf = static_cast<float>(n);
    if (horizontalList) {
        // Three 400 wide cells with spacing 20 and no addition give 1200 + 40 = 1240.
        const float width = cellSizeX * nf + spacing * (nf - 1) + 2.0f * static_cast<float>(frontAndBackAdditionSize);
        rect->SetSizeDelta({width, cellSizeY});
        rect->SetAnchoredPosition({width - 2 * spacing + static_cast<float>(frontAndBackAdditionSize), rect->anchoredPosition().y});
        // The positions fall from the first card to the last, as the strip moves left to show
        // later cards. A width of 1240 gives 620 - 200 = 420, then 0 and -420.
        snapPositions.push_back(width * 0.5f - cellSizeX * 0.5f);
        for (int i = 1; i < n; ++i) snapPositions.push_back(snapPositions.back() - (cellSizeX + spacing));
        for (int i = 0; i < n; ++i) SetScale(i, i == 0 ? focusedElementScale : unfocusedElementsScale);

        // The ad cell's slot is drawn once per strip: any place but the very first and last.
        const int children = gameObject()->childCount();
        // The shuffle below expects the ad cell as the first child. At least three children are
        // needed, or the range 1 to children - 2 would be empty.
        if (!nativeAdPositionSet && !G::state.platform.isAmazon && hasNativeAd && children >= 3) {
            const int v = engine::Random::Shared().RangeInclusive(1, children - 2);
            // With children A 1 2 3 4 and v = 2, this gives 1 2 3 4 A. The loop then moves the
            // child at place 2 to the end twice, giving 1 2 4 A 3 and then 1 2 A 3 4: the ad
            // stands at v and the levels keep their order.
            gameObject()->GetChild(0)->SetAsLastSibling();
            for (int k = 0; k < children - v - 1; ++k) gameObject()->GetChild(v)->SetAsLastSibling();
            // Later layouts skip the draw; a second shuffle would start with a level card in front
            // and move that instead of the ad.
            nativeAdPositionSet = true;
            nativeAdIndex = v;
        } else if (!nativeAdPositionSet && hasNativeAd && !G::state.platform.isAmazon && children < 3) {
            engine::Log::Warning("ScrollRectSnapController on " + gameObject()->name() +
                                 ": too few cards for the ad cell; it keeps its place");
            nativeAdPositionSet = true;
        }
    } else {
        const float height = cellSizeY * nf + spacing * (nf - 1);
        rect->SetSizeDelta({cellSizeX, height});
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -(height - 2 * spacing)});
        // These positions also fall, but here the first belongs to the last card. With three
        // cards, element 0 rests at position index 2, which is why vertical code converts with n -
        // 1 - i.
        snapPositions.push_back(height * 0.5f - cellSizeY * 0.5f);
        for (int i = 1; i < n; ++i) snapPositions.push_back(snapPositions.back() - (cellSizeY + spacing));
        for (int i = 0; i < n; ++i) SetScale(i, i == 0 ? focusedElementScale : unfocusedElementsScale);
    }
    SetVisibleElements();
}

engine::Routine ScrollRectSnapController::SetScrollRectAfterAFrame() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    SetScrollRect();
}

// Rebuilds the list by the layout's own filter, so that its order follows the siblings after the
// ad cell was moved. The resting positions are left alone, so the number of active cards should
// not have changed since the layout.
engine::Routine ScrollRectSnapController::RearangeListOfElements() {
    co_await engine::WaitForSeconds{1.0f};
    listOfElements.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        engine::GameObject* child = gameObject()->GetChild(i);
        if (!child->activeInHierarchy()) continue;
        listOfElements.emplace_back(child);
        if (child->name() == kNativeAdName) nativeAd = child;
    }
}

// ---- Cells.

void ScrollRectSnapController::SetCell(int index, bool overrideSorting, int sortingOrder, bool raycast) const {
    // Indices outside the list are ignored, which lets MakeCurrent name the neighbours of the
    // first and last card without checks of its own.
    if (index < 0 || index >= elementCount() || !listOfElements[static_cast<size_t>(index)]) return;
    auto* canvas = listOfElements[static_cast<size_t>(index)]->GetComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->SetOverrideSorting(overrideSorting);
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetRaycastEnabled(raycast);
}

// The same as the overload above, but the sorting order the canvas already has is kept.
void ScrollRectSnapController::SetCell(int index, bool overrideSorting, bool raycast) const {
    if (index < 0 || index >= elementCount() || !listOfElements[static_cast<size_t>(index)]) return;
    auto* canvas = listOfElements[static_cast<size_t>(index)]->GetComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->SetOverrideSorting(overrideSorting);
    canvas->SetRaycastEnabled(raycast);
}

// The card in the middle and those beside it can be tapped; a tap on a neighbour is what pages to
// it. This undoes the taps MakeCurrent has just switched off for those neighbours.
void ScrollRectSnapController::LetNeighboursTakeTaps() const {
    for (int i : {currentElement - 1, currentElement + 1}) {
        if (i < 0 || i >= elementCount() || !listOfElements[static_cast<size_t>(i)]) continue;
        if (auto* canvas = listOfElements[static_cast<size_t>(i)]->GetComponent<engine::Canvas>()) canvas->SetRaycastEnabled(true);
    }
    for (int i = 0; i < elementCount(); ++i) {
        if (std::abs(i - currentElement) <= 1 || !listOfElements[static_cast<size_t>(i)]) continue;
        if (auto* canvas = listOfElements[static_cast<size_t>(i)]->GetComponent<engine::Canvas>()) canvas->SetRaycastEnabled(false);
    }
}

void ScrollRectSnapController::SetScale(int index, float scale) const {
    if (index < 0 || index >= elementCount() || !listOfElements[static_cast<size_t>(index)]) return;
    listOfElements[static_cast<size_t>(index)]->transform()->SetLocalScale({scale, scale, 1});
}

void ScrollRectSnapController::ShowElement(int index, bool show) const {
    // Elements are taken by sibling index here, as the list may be older than the siblings.
    if (index < 0 || index >= gameObject()->childCount()) return;
    engine::GameObject* element = gameObject()->GetChild(index);
    // The card's first child is switched, not the card, so the card stays active, keeps its cell
    // in the grid and stays in the list.
    if (element->childCount() > 0) element->GetChild(0)->SetActive(show);
}

// Finds the card whose hold covers p, or -1 outside them all. With c = 210, the card at 0 holds
// from just above -211 up to 210.
int ScrollRectSnapController::HoldingIndex(float p) const {
    const float c = currentElemCheckTemp;
    for (int i = 0; i < static_cast<int>(snapPositions.size()); ++i) {
        const float s = snapPositions[static_cast<size_t>(i)];
        // The extra 1 makes neighbouring holds overlap slightly, so that no gap opens between
        // them. At p = 210 both the card at 420 and the one at 0 match, and the earlier index
        // wins.
        if (s - c - 1 < p && p <= s + c) return i;
    }
    return -1;
}

void ScrollRectSnapController::SetCurrentElement() {
    const int i = HoldingIndex(ContentPosition());
    // Outside all holds, as when the strip is pulled far past an end, the last known card stays
    // current.
    if (i < 0) return;
    const int n = elementCount();
    if (!horizontalList) {
        if (n - 1 - i != currentElement) {
            currentElement = n - 1 - i;
            SetVisibleElements();
        }
        return;
    }
    // Called in most frames, so the cells are rewritten only when the card has really changed.
    if (i == currentElement) return;
    MakeCurrent(i);
}

// The one place where a horizontal strip changes card with its sorting, taps and visibility
// together. The order of the calls matters, since later ones overrule earlier ones: going from 3
// to 2, cell 2 is first released as the old card's neighbour and then put in front.
void ScrollRectSnapController::MakeCurrent(int i) {
    const int k = currentElement;
    SetCell(k - 1, false, false);
    SetCell(k, true, BehindOrder(), false);
    currentElement = i;
    SetCell(i, true, FrontOrder(), true);
    // The ad takes clicks only while its cell is the current one, so a tap meant for a level
    // beside it is not taken by the ad.
    if (hasNativeAd && nativeAdIndex >= 0 && !worldsScrollRect) SendToAd(currentElement == nativeAdIndex ? "EnableAllClicks" : "DisableAllClicks");
    SetCell(i + 1, true, BehindOrder(), false);
    SetCell(i + 2, false, false);
    LetNeighboursTakeTaps();
    SetVisibleElements();
}

// Chooses the target and starts the glide, but moves nothing itself; Update does that. If no card
// holds the present place, the target and the current card stay as they were.
void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    const float p = ContentPosition();
    const float c = currentElemCheckTemp;
    const int n = static_cast<int>(snapPositions.size());
    for (int i = 0; i < n; ++i) {
        const float s = snapPositions[static_cast<size_t>(i)];
        const bool holds = s - c - 1 < p && p <= s + c;
        // Past the last card there is no hold, so it is added here: with the last card at -420, a
        // strip at -700 still returns to it.
        const bool beyondLast = horizontalList && i == n - 1 && p <= s;
        if (!holds && !beyondLast) continue;
        if (horizontalList) {
            newLerpPosition = {s, 0, 0};
            currentElement = i;
            lerping = true;
            SetVisibleElements();
        } else {
            newLerpPosition = {0, s, 0};
            lerping = true;
            currentElement = elementCount() - 1 - i;
        }
        return;
    }
}

// ---- Every frame.

void ScrollRectSnapController::Update() {
    const engine::Input& input = engine::Engine::Current().input();
    const bool pressed = input.GetMouseButtonDown(0) || input.GetMouseButton(0) || input.touchCount() > 0;
    engine::ScrollRect* scroll = scrollView();
    const engine::Vector2 velocity = scroll ? scroll->velocity() : engine::Vector2{};

    // 1. A press anywhere holds the strip where it is.
    if (pressed && !buttonPressed) {
        holdingRect = true;
        SetCurrentElement();
        // The target becomes the place under the finger. A glide that was running then finds
        // itself at its target in step 4 and ends, so the strip stops where it was touched. During
        // the paging lock this is skipped, and the arrow's glide goes on.
        if (const engine::RectTransform* rect = content()) newLerpPosition = rect->anchoredPosition3D();
    }
    // 2. A fling that slows down is caught by its card.
    if (!lerping && !holdingRect) {
        const float v = std::fabs(horizontalList ? velocity.x : velocity.y);
        // A faster fling runs on and a still strip has nothing to catch; both just keep
        // currentElement up to date.
        if (v >= kStillSpeed && v < kCatchSpeed)
            SetLerpPositionToClosestSnapPoint();
        else
            SetCurrentElement();
    }
    // 3. The cards near the middle grow toward it.
    if (horizontalList) ScaleNeighbours();
    // 4. The glide: a fixed share of the remaining way per frame.
    if (lerping) {
        if (engine::RectTransform* rect = content()) {
            const engine::Vector3 now = rect->anchoredPosition3D();
            // With a share of 0.1, the way from 420 to 0 passes 378 and then 340.2. The steps
            // shrink and would come ever closer without arriving, hence the cut-off below.
            const engine::Vector3 next = engine::math::Lerp(now, newLerpPosition, lerpingSpeed);
            SetContentPosition(next);
            if (!horizontalList) {
                LevelSelectManager* menu = LevelSelectManager::levelSelectManager.get();
                // The menu learns of the new world while the strip is still gliding. The
                // comparison keeps the call from being repeated in each frame once the menu has
                // taken it over.
                if (menu && currentElement != menu->selectedWorld) menu->WorldSelected(currentElement);
            }
            if (engine::Vector3::Distance(rect->anchoredPosition3D(), newLerpPosition) < 1) {
                SetContentPosition(newLerpPosition);
                // Speed left over from a fling would carry the strip off the card it has just
                // reached.
                if (scroll) scroll->SetVelocity({0, 0});
                levelClicked = false;
                lerping = false;
            }
        }
    }
    // 5. Letting go of a still strip settles it on the nearest card.
    if (input.GetMouseButtonUp(0) || (holdingRect && !pressed)) {
        // The press can also end without a mouse-up being seen, so holdingRect with nothing
        // pressed counts as letting go too.
        holdingRect = false;
        if (!lerping) {
            const engine::Vector2 v = scroll ? scroll->velocity() : engine::Vector2{};
            // After a tap on a level card the sideways speed is left out of the test, so the strip
            // can settle although it still moves a little.
            const float along = (horizontalList && !levelClicked) ? v.x : v.y;
            if (std::fabs(along) < kStillSpeed) SetLerpPositionToClosestSnapPoint();
        }
    }
    // 6. The arrows say whether there is anywhere to page to.
    if (horizontalList && drivesArrows && isActiveAndEnabled()) {
        if (forwardButton) {
            // At either end the arrow fades and takes no taps; in between both are on. An arrow
            // the registry did not provide is skipped.
            if (currentElement == lastSnapIndex())
                SetButtonInactive(forwardButton.get());
            else
                SetButtonActive(forwardButton.get());
        }
        if (backwardButton) {
            if (currentElement == 0)
                SetButtonInactive(backwardButton.get());
            else
                SetButtonActive(backwardButton.get());
        }
    }
}

// Size falls evenly with distance d, from F in the middle to the lower size one card away. With F
// = 1, lower = 0.8 and cards 420 apart, d = 0 gives 1, 210 gives 0.9 and 420 gives 0.8.
float ScrollRectSnapController::ScaleAt(float d, float lower) const {
    const float F = focusedElementScale;
    const float twoC = 2 * currentElemCheckTemp;
    // Before a layout the distance between cards may be 0, and this avoids dividing by it.
    if (twoC <= 0) return F;
    return std::fabs(d * (F - lower) / twoC - F);
}

void ScrollRectSnapController::ScaleNeighbours() {
    const int n = elementCount();
    // The list can be refilled apart from the positions; while their lengths differ, no card is
    // scaled.
    if (n < 2 || snapPositions.size() != static_cast<size_t>(n)) return;
    const int k = currentElement;
    if (k < 0 || k >= n) return;
    const float x = ContentPosition();
    const float s = snapPositions[static_cast<size_t>(k)];
    const float twoC = 2 * currentElemCheckTemp;
    const float U = unfocusedElementsScale, U2 = unfocusedElementsScale2;
    // Beyond one card's distance the formula would go on shrinking, so the current card and its
    // direct neighbours stop at U.
    auto floored = [&](float d) { return std::max(U, ScaleAt(d, U)); };
    if (k == 0) {
        // Pulled past the first card's resting place, the sizes stay as they are; the last card
        // has the mirrored test below.
        if (x > s) return;
        SetScale(0, floored(std::fabs(s - x)));
        SetScale(1, floored(std::fabs(s - twoC - x)));
        // The second neighbour is sized by the first neighbour's distance, toward U2 and without
        // the floor. With F = 1 and U2 = 0.6 it is 0.6 at rest and 0.8 when the strip is halfway
        // to the next card.
        if (n > 2) SetScale(2, ScaleAt(std::fabs(s - twoC - x), U2));
        return;
    }
    if (k == n - 1) {
        if (x < s) return;
        SetScale(k, floored(std::fabs(s - x)));
        SetScale(k - 1, floored(std::fabs(s + twoC - x)));
        if (k - 2 >= 0) SetScale(k - 2, ScaleAt(std::fabs(s + twoC - x), U2));
        return;
    }
    SetScale(k - 1, floored(std::fabs(s + twoC - x)));
    SetScale(k, floored(std::fabs(s - x)));
    SetScale(k + 1, floored(std::fabs(s - twoC - x)));
    if (k + 2 < n) SetScale(k + 2, ScaleAt(std::fabs(s - twoC - x), U2));
    if (k - 2 >= 0) SetScale(k - 2, ScaleAt(std::fabs(s + twoC - x), U2));
}

// ---- Visibility and the ad cell.

engine::GameObject* ScrollRectSnapController::NativeAdComponentObject() const {
    // The remembered cell comes first; the index is the way back to it when the reference is
    // empty. The ad component sits on the cell's first child.
    engine::GameObject* cell = nativeAd.get();
    if (!cell && nativeAdIndex >= 0 && nativeAdIndex < gameObject()->childCount()) cell = gameObject()->GetChild(nativeAdIndex);
    if (!cell || cell->childCount() == 0) return nullptr;
    return cell->GetChild(0);
}

void ScrollRectSnapController::SendToAd(const char* method) const {
    if (engine::GameObject* ad = NativeAdComponentObject()) ad->SendMessage(method);
}

void ScrollRectSnapController::DriveNativeAd() {
    // The ad is attended to only when its cell is current or directly beside the current one, so
    // it can load shortly before it comes into the middle.
    if (!hasNativeAd || G::state.platform.isAmazon || nativeAdIndex < 0 || std::abs(currentElement - nativeAdIndex) > 1) return;
    LevelSelectControler* registry = LevelSelectControler::Instance();
    if (registry && registry->menuManager && registry->menuManager->popupOpened) return;
    engine::GameObject* ad = NativeAdComponentObject();
    if (!ad || ad->childCount() < 2) return;
    // The ad object's first child shows the network's ad and the second the fallback; their active
    // state tells what is on screen now.
    const bool networkShown = ad->GetChild(0)->activeSelf();
    const bool fallbackShown = ad->GetChild(1)->activeSelf();
    // One message at most goes out per call. The first visit asks for a load and notes it in the
    // flag; later visits compare what is on screen with nativeAdShown and ask to show or hide
    // accordingly.
    if (!networkShown && !nativeAdLoadedOnce) {
        nativeAdLoadedOnce = true;
        ad->SendMessage(FacebookNativeAd::kLoadAd);
    } else if (!networkShown && nativeAdShown) {
        ad->SendMessage(FacebookNativeAd::kShowNativeAd);
    } else if (!fallbackShown && nativeAdLoadedOnce && !nativeAdShown) {
        ad->SendMessage(FacebookNativeAd::kHideNativeAd);
    }
}

void ScrollRectSnapController::SetVisibleElements() {
    const int children = gameObject()->childCount();
    if (children == 0) return;
    ShowElement(currentElement, true);
    if (horizontalList) {
        DriveNativeAd();
        // With N = 1 and card 3 current, 2 to 4 are shown and the rest hidden. A negative setting
        // counts as 0, which leaves the current card alone.
        const int N = std::max(0, numberOfVisibleElements);
        for (int j = 1; j <= N; ++j) {
            ShowElement(currentElement - j, true);
            ShowElement(currentElement + j, true);
        }
        for (int i = 0; i < children; ++i) {
            if (i >= currentElement - N && i <= currentElement + N) continue;
            // The ad object is the very child that ShowElement switches off next, so it is told
            // first, while it is still active.
            if (hasNativeAd && i == nativeAdIndex) SendToAd("HideBothAds");
            ShowElement(i, false);
        }
    } else {
        // A vertical strip always shows one card to each side, whatever numberOfVisibleElements
        // says.
        for (int i = 0; i < children; ++i) ShowElement(i, std::abs(i - currentElement) <= 1);
    }
}

// ---- Paging and choosing.

void ScrollRectSnapController::LockPaging() {
    // Set at once, so that a second tap in the same frame is already refused; the routine lifts it
    // after kPagingLock seconds.
    buttonPressed = true;
    StartCoroutine(kButtonPressed);
}

engine::Routine ScrollRectSnapController::ButtonPressed() {
    co_await engine::WaitForSeconds{kPagingLock};
    buttonPressed = false;
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (buttonPressed || snapPositions.empty()) return;
    const engine::RectTransform* rect = content();
    if (!rect) return;
    if (horizontalList) {
        if (currentElement >= lastSnapIndex()) return;
        LockPaging();
        // The cards' sorting, taps and visibility follow the page at once, not only at the end
        // of the glide.
        MakeCurrent(currentElement + 1);
        // MakeCurrent has already moved currentElement, so this is the new card's place. The
        // strip's own y is kept, so the glide runs only sideways.
        newLerpPosition = {snapPositions[static_cast<size_t>(currentElement)], rect->anchoredPosition().y, 0};
        lerping = true;
        return;
    }
    if (currentElement >= elementCount() - 1) return;
    LockPaging();
    ++currentElement;
    // The position list runs the other way in a vertical strip: with three cards, paging from 0 to
    // 1 aims at position 1, and from 1 to 2 at position 0.
    newLerpPosition = {rect->anchoredPosition().x, snapPositions[static_cast<size_t>(elementCount() - 1 - currentElement)], 0};
    lerping = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_MenuScroll();
}

void ScrollRectSnapController::BackwardButtonPressed() {
    if (buttonPressed || snapPositions.empty()) return;
    const engine::RectTransform* rect = content();
    // The lower end is 0 in both directions, so a single test serves both kinds of strip.
    if (!rect || currentElement <= 0) return;
    LockPaging();
    if (horizontalList) {
        MakeCurrent(currentElement - 1);
        newLerpPosition = {snapPositions[static_cast<size_t>(currentElement)], rect->anchoredPosition().y, 0};
        lerping = true;
        return;
    }
    --currentElement;
    newLerpPosition = {rect->anchoredPosition().x, snapPositions[static_cast<size_t>(elementCount() - 1 - currentElement)], 0};
    lerping = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_MenuScroll();
}

// A tap on a world away from the middle moves one card toward it, even if it is farther off: from
// 1, a tap on 3 goes to 2. Only a tap on the current world selects it.
void ScrollRectSnapController::SelectWorld(int index) {
    if (currentElement < index) {
        ForwardButtonPressed();
    } else if (currentElement > index) {
        BackwardButtonPressed();
    } else {
        SetLerpPositionToClosestSnapPoint();
        if (LevelSelectManager* menu = LevelSelectManager::levelSelectManager.get()) menu->WorldSelected(index);
    }
}

// The index counts levels, while currentElement counts slots including the ad cell. As with
// worlds, a tap beside the middle only pages, and the level is chosen when its card is already
// current.
void ScrollRectSnapController::SelectLevel(int index) {
    levelClicked = true;
    int slot = index;
    LevelSelectControler* registry = LevelSelectControler::Instance();
    const bool worldsHidden = registry && registry->worldsScrollRectHolder &&
                              registry->worldsScrollRectHolder->parent() &&
                              !registry->worldsScrollRectHolder->parent()->activeInHierarchy();
    // With the ad at slot 2, level 1 stays at slot 1 and level 2 moves to slot 3. The shift is
    // applied only while the worlds view is hidden.
    if (!G::state.platform.isAmazon && hasNativeAd && nativeAdIndex >= 0 && worldsHidden && index >= nativeAdIndex) slot = index + 1;
    if (currentElement < slot) {
        ForwardButtonPressed();
        return;
    }
    if (currentElement > slot) {
        BackwardButtonPressed();
        return;
    }
    LevelSelectManager* menu = LevelSelectManager::levelSelectManager.get();
    const int world = menu ? menu->selectedWorld : G::state.selection.selectedWorld;
    // Guards the table lookups below; the index is tested for being negative before it is cast to
    // an unsigned size.
    if (world < 0 || static_cast<size_t>(world) >= G::state.levels.levelTypes.size() || index < 0 ||
        static_cast<size_t>(index) >= G::state.levels.levelTypes[static_cast<size_t>(world)].size()) {
        engine::Log::Warning("A level card names a level the tables do not have; the tap is ignored");
        return;
    }
    const size_t w = static_cast<size_t>(world), l = static_cast<size_t>(index);
    G::state.selection.gameMode = G::state.levels.levelTypes[w][l];
    G::state.selection.locationIndex = G::state.levels.levelLocations[w][l];
    if (G::state.selection.locationIndex == 0) {
        // The location the stories chose last. Before any story has chosen one, the content
        // check resolves the 0 itself.
        if (!G::state.story.storyLocations.empty()) {
            // Text that is not a number leaves locationIndex at 0, the same state as before any
            // story.
            if (auto last = engine::ParseInt(G::state.story.storyLocations.back()))
                G::state.selection.locationIndex = *last;
            else
                engine::Log::Warning("The last story location is not a number: " + G::state.story.storyLocations.back());
        } else {
            engine::Log::Warning("A location-0 level was chosen before any story chose a location");
        }
    }
    // A story level up to the last one played does not open again. With world 2, level 5 played
    // last, all of world 1 and levels 0 to 5 of world 2 stop here, and level 6 goes on.
    if (G::state.selection.gameMode == G::kStoryMode &&
        (G::state.story.lastPlayedStoryWorld > world || (G::state.story.lastPlayedStoryWorld == world && G::state.story.lastPlayedStoryLevel >= index)))
        return;
    if (menu) menu->LevelSelected(index);
}

void ScrollRectSnapController::SetButtonActive(engine::Button* button) {
    if (!button) return;
    if (auto* graphic = button->GetComponent<engine::Graphic>()) graphic->SetColor({1, 1, 1, 1});
    button->SetInteractable(true);
}

// The arrow stays visible at 0.3 opacity, and SetButtonActive restores both the colour and the
// taps.
void ScrollRectSnapController::SetButtonInactive(engine::Button* button) {
    if (!button) return;
    if (auto* graphic = button->GetComponent<engine::Graphic>()) graphic->SetColor({1, 1, 1, 0.3f});
    button->SetInteractable(false);
}

}  // namespace game
