// Around a find: the points text, the pop-ups of finds and misses, the penalty count of quick
// misses and the bonus bar. The find itself is told in GameplayManagerFind.cpp.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/LayoutElement.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectHitHolderInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/state/LevelControler.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;

// Turns a hit or a miss into what the player sees. Pop-ups come from pools held by LevelControler:
// an inactive entry is free, gets activated, is placed on the canvas through the main camera's
// view and is animated by its first child. A miss also ends the bonus window and counts quick
// repeats towards the penalty coroutine. The two bar coroutines share bonusTimerStartTime and
// bonusTimeLeftWhenPaused with the pause code, and both leave their loops once gamePaused is set.
engine::Engine& E() { return engine::Engine::Current(); }
float Now() { return static_cast<float>(E().time().time); }

engine::Vector2 PointerPixels() {
    const engine::Input& input = E().input();
    return input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
}

void PlayFirstChild(GameObject* o, std::string_view state) {
    if (!o || o->childCount() == 0) return;
    if (auto* animator = o->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(state, 0, 0);
}

// Being inactive is the only mark of a free entry, so the caller must activate the result before
// searching again or it gets the same one. When all are busy the result is null and that pop-up is
// skipped; the pool does not grow.
GameObject* FirstFree(const std::vector<engine::Ref<GameObject>>& pool) {
    for (const auto& o : pool)
        if (o && !o->activeInHierarchy()) return o.get();
    return nullptr;
}

// The labels of a hit pop-up: its own interface when it has one, else the labels by name.
void WriteHitTexts(GameObject* popUp, const std::string& points, const std::string& multiplier) {
    if (auto* holder = popUp->GetComponentInChildren<ObjectHitHolderInterface>(true)) {
        holder->SetPointsNumberText(points);
        holder->SetXText(multiplier);
        return;
    }
    if (GameObject* label = popUp->FindDeep("PointsText"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(points);
    if (GameObject* label = popUp->FindDeep("XText"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(multiplier);
}

}  // namespace

// ---------------------------------------------------------------- points text

std::string GameplayManager::FormatPointsText(int points) { return rules::FormatPointsText(points); }

// ---------------------------------------------------------------- pop-ups

engine::Vector3 GameplayManager::GetPivotPositionForObject(engine::Transform* hiddenObjectTransform) {
    // Cleared before the search: GetPivotObject walks on only while pivotFound is false, so a
    // leftover true would return the pivot of the previous object.
    pivotFound = false;
    hitObjectPivot = nullptr;
    GetPivotObject(hiddenObjectTransform);
    if (pivotFound && hitObjectPivot) return hitObjectPivot->position();
    // A picture without its pivot: the object's own place rather than nowhere.
    if (!hiddenObjectTransform) return {};
    engine::Log::Warning("No Pivot under " + hiddenObjectTransform->gameObject()->name() +
                         "; its own position stands in");
    return hiddenObjectTransform->position();
}

// Depth first, in child order, and the first "Pivot" wins. The flag in the loop condition also
// stops the outer levels once a deeper call has found it. The starting object's own name is not
// tested.
void GameplayManager::GetPivotObject(engine::Transform* hiddenObjectTransform) {
    if (!hiddenObjectTransform) return;
    GameObject* o = hiddenObjectTransform->gameObject();
    for (int c = 0; c < o->childCount() && !pivotFound; ++c) {
        GameObject* child = o->GetChild(c);
        if (child->name() == "Pivot") {
            hitObjectPivot = child->transform();
            pivotFound = true;
            return;
        }
        GetPivotObject(child->transform());
    }
}

void GameplayManager::SetObjectPositionToCanvasPosition(GameObject* obj, engine::Vector3 worldPosition) const {
    if (!obj) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(obj->transform());
    engine::Camera* camera = engine::Camera::main();
    GameObject* canvas = E().Find("Canvas");
    auto* canvasRect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    if (!rect || !camera || !canvasRect) return;
    const engine::Rect area = canvasRect->rect();
    const float w = area.width, h = area.height;
    const engine::Vector3 v = camera->WorldToViewportPoint(worldPosition);
    // Viewport 0 to 1 becomes an offset from the canvas centre: on a width of 1920, 0.75 gives
    // 480. In split view the same range covers the left half only, so 0.75 gives -240 and a view x
    // above 1 lands in the right half.
    const float x = traits().splitView ? v.x * w / 2 - w / 2 : v.x * w - w / 2;
    rect->SetAnchoredPosition({x, v.y * h - h / 2});
}

const char* GameplayManager::HitDirection(float x, float y) { return rules::HitDirection(x, y); }

const char* GameplayManager::HitDirectionOnScreen(float px, float py, int width, int height) {
    return rules::HitDirectionOnScreen(px, py, width, height);
}

void GameplayManager::ObjectHitAnimationPlay(engine::Vector3 position) {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    const PlayModeTraits& mode = traits();
    const engine::Input& input = E().input();
    const engine::Vector2 pointer = PointerPixels();
    const bool rightHalf = pointer.x > static_cast<float>(input.screenWidth() / 2);
    if (GameObject* popUp = FirstFree(r->hitGraphicsPool)) {
        popUp->SetActive(true);
        engine::Vector3 at = position;
        // The position belongs to the left picture; a tap on the right one moves the pop-up across
        // to the side that was tapped.
        if (mode.splitView && rightHalf) at.x += halfScreenWidth;
        SetObjectPositionToCanvasPosition(popUp, at);
        // Only the label is made here, no score is added. With a basic value of 100 and a
        // multiplier of 2, a pair pop-up shows 300 points and an empty multiplier, the others 100
        // points and "x2".
        const int points = mode.pairPopUp ? 3 * basicPointsValue : basicPointsValue;
        WriteHitTexts(popUp, "+" + FormatPointsText(points),
                      mode.pairPopUp ? "" : "x" + std::to_string(currentBonusPointsMultiplier));
        PlayFirstChild(popUp, mode.splitView
                                  ? HitDirectionOnScreen(pointer.x, pointer.y, input.screenWidth(), input.screenHeight())
                                  : HitDirection(position.x, position.y));
    }
    if (!mode.splitView) return;
    const auto& pool = r->findTheDifferencePool;
    // Entries are used in twos, left mark then right mark, and the first of a pair tells whether
    // it is taken. Five entries give pairs 0-1 and 2-3; writing the bound as k + 1 also keeps an
    // empty pool from wrapping the unsigned size.
    for (size_t k = 0; k + 1 < pool.size(); k += 2) {
        if (!pool[k] || !pool[k + 1] || pool[k]->activeInHierarchy()) continue;
        pool[k]->SetActive(true);
        SetObjectPositionToCanvasPosition(pool[k].get(), position);
        pool[k + 1]->SetActive(true);
        SetObjectPositionToCanvasPosition(pool[k + 1].get(), {position.x + halfScreenWidth, position.y, position.z});
        break;
    }
}

void GameplayManager::ObjectMissAnimationPlay() {
    LevelControler* r = LevelControler::Instance();
    engine::Camera* camera = engine::Camera::main();
    GameObject* popUp = r ? FirstFree(r->missGraphicsPool) : nullptr;
    if (!popUp || !camera) return;
    const engine::Vector2 pointer = PointerPixels();
    const engine::Vector3 p = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    popUp->SetActive(true);
    SetObjectPositionToCanvasPosition(popUp, {p.x, p.y, 0});
    PlayFirstChild(popUp, "ObjectMiss");
}

// ---------------------------------------------------------------- the miss

void GameplayManager::ElementMissFunction() {
    // Puts the window's end, start plus bonusTime, at 0 and so in the past. The negative rest
    // keeps ResumeRunningBars from reviving the bar after a pause.
    bonusTimerStartTime = -static_cast<float>(bonusTime);
    bonusTimeLeftWhenPaused = -static_cast<float>(bonusTime);
    SetBonusBarWidth(0);
    ObjectMissAnimationPlay();
    const float t = Now();
    // The gap is measured from the previous miss, as the start time moves with each one. With a
    // timeout of 1 and a maximum of 3, misses at 10.0, 10.5, 11.0 and 11.4 count 0, 1, 2, 3, and
    // the fourth starts the penalty.
    if (t < clicksTimeoutStartTime + clicksTimeoutTime) {
        ++clicksTimeoutCounter;
        if (clicksTimeoutCounter == clicksTimeoutMaxClicks) {
            // Cleared here as well as in PauseState, which is not reached when the penalty's
            // pop-up cannot open; a counter left at the maximum would step past the equality test.
            clicksTimeoutCounter = 0;
            StartCoroutine(kPauseCountDownAfterRepetitveClicks);
        }
    }
    clicksTimeoutStartTime = t;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_Wrong();
}

// ---------------------------------------------------------------- the bonus bar

float GameplayManager::BonusBarLength() const {
    LevelControler* r = LevelControler::Instance();
    engine::Image* bar = r ? r->bonusPointsTimeBar.get() : nullptr;
    // The full bar fills the row it grows in, which runs between the pause button and the clock
    // at every screen width; a fixed length ran past the frame, over the clock on 4:3 screens.
    if (GameObject* row = bar ? bar->gameObject()->parent() : nullptr)
        if (auto* rect = dynamic_cast<engine::RectTransform*>(row->transform()); rect && rect->rect().width > 0)
            return rect->rect().width;
    // Reached when there is no row or its width is not positive. The camera's aspect then picks
    // one of two fixed lengths: 16:9, about 1.78, takes the shorter test branch, 2.17 the wide
    // one.
    const float aspect = r && r->interfaceCamera ? r->interfaceCamera->aspect() : 16.0f / 9.0f;
    return aspect < 1.98f ? kBonusBarLength : kWideBonusBarLength;
}

void GameplayManager::SetBonusBarWidth(float fraction) {
    LevelControler* r = LevelControler::Instance();
    engine::Image* bar = r ? r->bonusPointsTimeBar.get() : nullptr;
    if (!bar) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (auto* element = bar->gameObject()->GetComponent<engine::LayoutElement>()) {
        element->SetMinWidth(fraction * BonusBarLength());
    } else {
        // Find The Difference's bar fills instead of growing.
        bar->SetFillAmount(fraction);
    }
}

void GameplayManager::ShowBonusBarEffects(bool on) {
    LevelControler* r = LevelControler::Instance();
    engine::Image* bar = r ? r->bonusPointsTimeBar.get() : nullptr;
    if (!bar) return;
    GameObject* o = bar->gameObject();
    if (o->childCount() > 0) o->GetChild(0)->SetActive(on);
    if (o->childCount() > 1)
        if (auto* effect = o->GetChild(1)->GetComponent<engine::ParticleSystem>()) {
            if (on) effect->Play();
            else effect->Stop();
        }
}

engine::Routine GameplayManager::BonusProgresBarCoroutine() {
    ShowBonusBarEffects(true);
    while (BonusWindowOpen() && !gamePaused) {
        // The share of the window still left: started at 20 with a bonusTime of 5, the bar stands
        // at 0.6 at time 22.
        SetBonusBarWidth((bonusTimerStartTime + static_cast<float>(bonusTime) - Now()) / static_cast<float>(bonusTime));
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // Checked again because a pause may have begun during the frame's wait; a paused bar keeps its
    // width.
    if (!gamePaused) SetBonusBarWidth(0);
    ShowBonusBarEffects(false);
}

engine::Routine GameplayManager::BonusProgresBarCoroutineAfterPause() {
    // The rest is counted from now, while bonusTimeLeftWhenPaused stays untouched until the end:
    // SaveBonusWindow needs both for a second pause. Resumed at 40 with 3 left and paused at 41,
    // it saves 40 + 3 - 41 = 2.
    bonusTimerStartTime = Now();
    const float rest = bonusTimeLeftWhenPaused;
    ShowBonusBarEffects(true);
    while (Now() < bonusTimerStartTime + rest && !gamePaused) {
        // Divided by the full bonusTime, not by the rest, so the bar goes on from its old width: 3
        // left of 5 starts at 0.6.
        SetBonusBarWidth((bonusTimerStartTime + rest - Now()) / static_cast<float>(bonusTime));
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // Leaves before the fields are reset, since they now hold what the next resume needs.
    if (gamePaused) co_return;
    SetBonusBarWidth(0);
    ShowBonusBarEffects(false);
    bonusTimeLeftWhenPaused = 0;
    // Without this the start would still be the resume time, and start plus bonusTime could lie
    // ahead: resumed at 40 with 3 of 5 left, the rest ends at 43 but that sum is 45.
    bonusTimerStartTime = -static_cast<float>(bonusTime);
}

}  // namespace game
