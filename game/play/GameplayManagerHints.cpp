// The hint: its price, the marker over the hinted object, the word reveal of Scrambled Words, the
// hints of the card and mosaic games, the reminder, the watch-video offer when coins are short,
// and the Amazon edition's free hint with its recharge.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/play/GameplayManager.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlusMinusHolderInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }
// Seconds as a float, the same clock that hintFillStartTime is taken from.
float Now() { return static_cast<float>(E().time().time); }

// The animator of child 0, which is where ChooseMarker puts the marker in use. An empty holder
// gives null.
engine::Animator* FirstChildAnimator(GameObject* o) {
    if (!o || o->childCount() == 0) return nullptr;
    return o->GetChild(0)->GetComponent<engine::Animator>();
}

// Moves the object away without deactivating it, so its animator can still be played. An object
// without a RectTransform stays where it is.
void Park(GameObject* o) {
    if (!o) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(o->transform()))
        rect->SetAnchoredPosition(GameplayManager::kParkedPosition);
}

// One marker of the holder, chosen at random, in first place and alone active.
void ChooseMarker(GameObject* holder, int k) {
    if (!holder || holder->childCount() == 0) return;
    // The same k is used for both holders of a split view, and the second may have fewer markers,
    // so k is brought into range.
    k = std::clamp(k, 0, holder->childCount() - 1);
    GameObject* marker = holder->GetChild(k);
    marker->SetActive(true);
    // Child 0 is the marker that HintMarker and FirstChildAnimator read. With four markers and k =
    // 2 the order becomes 2, 0, 1, 3, and the loop from 1 then switches off 0, 1 and 3.
    marker->SetAsFirstSibling();
    for (int c = 1; c < holder->childCount(); ++c) holder->GetChild(c)->SetActive(false);
}

void SetIconAlpha(float alpha) {
    LevelControler* r = LevelControler::Instance();
    if (r && r->hintButtonIcon) r->hintButtonIcon->SetColor({1, 1, 1, alpha});
}

// Written out at once, so coins spent on a hint stay spent if the game is closed right after.
void SaveCoins() {
    engine::PlayerPrefs::SetInt("Coins", GV::coins);
    engine::PlayerPrefs::Save();
}

}  // namespace

int GameplayManager::HintPrice() const {
    // The half price drops any fraction: a cost of 25 gives 12. The affordability check, the
    // deduction and the "-" label all take the price from here, so they agree.
    return traits().halfPriceHint ? GV::hintCost / 2 : GV::hintCost;
}

float GameplayManager::HintRechargeSeconds(int recharges) { return rules::HintRechargeSeconds(recharges); }

GameObject* GameplayManager::HintMarker() const {
    LevelControler* r = LevelControler::Instance();
    return r && r->hintHolder && r->hintHolder->childCount() > 0 ? r->hintHolder->GetChild(0) : nullptr;
}

// Reads the animator's state rather than a flag of its own, so a marker counts as showing for as
// long as its animator is in "HintActive".
bool GameplayManager::HintMarkerActive() const {
    GameObject* marker = HintMarker();
    auto* animator = marker ? marker->GetComponent<engine::Animator>() : nullptr;
    return animator && animator->IsInState("HintActive");
}

// Forgets the index but keeps hintedGameObject. With the index at -1 PickHintedObject draws again,
// and with the animator back in "HintIdle" LateUpdate stops moving the marker. The index is
// cleared even when there is no LevelControler.
void GameplayManager::ClearHintMarker() {
    hintedObjectIndex = -1;
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    for (GameObject* holder : {r->hintHolder.get(), r->findTheDifferenceHintHolder.get()}) {
        if (!holder) continue;
        Park(holder);
        if (auto* animator = FirstChildAnimator(holder)) animator->Play("HintIdle", 0, 0);
    }
}

bool GameplayManager::HintedObjectStale() const {
    // The bounds are tested before the list is indexed; the order of these conditions matters.
    return hintedObjectIndex < 0 || hintedObjectIndex >= static_cast<int>(currentHiddenObjects.size()) ||
           currentHiddenObjects[hintedObjectIndex] != hintedGameObject || !hintedGameObject;
}

// Keeps the earlier choice while it is still valid, so a second hint before the find points at the
// same object instead of giving away another.
void GameplayManager::PickHintedObject() {
    // A hinted object that is no longer where the index says is picked again rather than
    // pointing the marker at the wrong object (or past the list).
    if (hintedObjectIndex != -1 && !HintedObjectStale()) return;
    if (currentHiddenObjects.empty()) {
        hintedObjectIndex = -1;
        hintedGameObject = nullptr;
        return;
    }
    // The result indexes the list directly: with 5 objects on offer it has to be 0 to 4.
    hintedObjectIndex = E().random().Range(0, static_cast<int>(currentHiddenObjects.size()));
    hintedGameObject = currentHiddenObjects[hintedObjectIndex];
}

// ---------------------------------------------------------------- the button

void GameplayManager::HintButtonPressed() {
    // The offer below sets gamePaused, so further presses while it is up end here.
    if (gamePaused || !gameStarted) return;
    LevelControler* r = LevelControler::Instance();
    const int price = HintPrice();
    // Too few coins lead to the offer, unless a marker is already showing: that hint has still to
    // be used. Having exactly the price is enough.
    if (GV::coins < price) {
        if (HintMarkerActive()) return;
        // The play waits for the offer's answer only when the offer is up.
        if (menuManager && r && menuManager->ShowPopUpMenu(r->watchVideoPanel.get())) {
            // The offer holds the play as a pause does, without the pause pop-up: the bonus
            // window keeps its rest and the reminder waits.
            gamePaused = true;
            HoldRunningBars();
        } else {
            engine::Log::Info("The watch-video offer could not open; the play goes on");
        }
        return;
    }
    // A scrambled word is revealed in its slot, with no marker on the picture, so this branch
    // comes before the marker and zoom checks.
    if (traits().hint == HintRule::RevealWord) {
        PickHintedObject();
        if (!hintedGameObject) return;
        const int slots = static_cast<int>(offeredSlots.size());
        for (int s = 0; s < slots; ++s) {
            HiddenObjectInterface* slot = offeredSlots[s].get();
            if (!slot || slot->offeredObject != hintedGameObject || !slot->hiddenObjectText) continue;
            const std::string& shown = slot->hiddenObjectText->text();
            // A word whose anagram equals its translation has nothing to reveal and is treated as
            // revealed already.
            if (shown == hintedGameObject->anagram && shown != hintedGameObject->translation) {
                auto* animator = slot->GetComponent<engine::Animator>();
                // The text changes only after a delay, so during the solving animation the slot
                // still shows the anagram. Without this test a second press in that time would be
                // charged again for the same word.
                if (!animator || !animator->IsInState(HiddenObjectInterface::kAnagramSolveState)) ShowHint();
                return;
            }
            break;  // the word is revealed: the marker comes below
        }
    }
    // While the camera is still zooming out for an earlier press, hintZoomPending keeps a second
    // press from queuing another hint.
    if (HintMarkerActive() || hintZoomPending) return;
    if (isZoomedIn) {
        engine::Ref<GameplayManager> self(this);
        // The hint waits until the picture is zoomed out. When ZoomOutThen returns false nothing
        // is pending, and the hint is shown straight away below.
        hintZoomPending = ZoomOutThen([self] {
            if (!self) return;
            self->hintZoomPending = false;
            // Things may have changed during the zoom-out: the play ended or paused, the last
            // object was found, the coins were spent.
            if (self->gamePaused || !gameStarted || self->currentHiddenObjects.empty() ||
                GV::coins < self->HintPrice() || self->HintMarkerActive())
                return;
            self->ShowHint();
        });
        if (hintZoomPending) return;
    }
    ShowHint();
}

// Charges for the card and mosaic hints. The callers first make sure that a hint is possible,
// since nothing here gives coins back. Both coroutines are stopped before being started, so a
// repeat begins them anew instead of running two at once.
void GameplayManager::PayForHint() {
    StopCoroutine("ShowMinusCoinsAnimation");
    StartCoroutine("ShowMinusCoinsAnimation");
    GV::coins -= HintPrice();
    SaveCoins();
    StopCoroutine("PLayHintButtonAnimation");
    StartCoroutine("PLayHintButtonAnimation");
}

// The price of a hint in the Amazon edition: time instead of coins. The button stays disabled
// until EndRecharge enables it, and the reminder is stopped because there is no hint to remind of
// meanwhile.
void GameplayManager::StartRecharge() {
    hintFillStartTime = Now();
    hintTimeLeftWhenPaused = 0;
    hintRecharging = true;
    hintReady = false;
    // Both the fresh and the resumed recharge write the same progress image and end in
    // EndRecharge, so neither may be left running. The start time is set above because the
    // coroutine's loop reads it.
    StopCoroutine("HintProgressCoroutine");
    StopCoroutine("HintProgressAfterPauseCoroutine");
    StartCoroutine("HintProgressCoroutine");
    if (LevelControler* r = LevelControler::Instance(); r && r->hintButton) r->hintButton->SetEnabled(false);
    StopCoroutine("PLayHintButtonAnimation");
}

// Carries out the hint and takes its price, in coins or in recharge time. The mosaic and card
// games have their own branches and return early; the rest pick an object and point a marker at it
// or unscramble its word. Coins are not checked here: HintButtonPressed does that before calling.
void GameplayManager::ShowHint() {
    LevelControler* r = LevelControler::Instance();
    SoundManager* sound = SoundManager::Instance();
    const PlayModeTraits& mode = traits();
    if (mode.hint == HintRule::MosaicSwap) {
        // Tested before any payment, so a hint that cannot be made costs nothing.
        if (!MosaicHintPossible()) return;
        if (GV::isAmazon) {
            if (auto* animator = HintMarker() ? HintMarker()->GetComponent<engine::Animator>() : nullptr)
                animator->Play("HintActive", 0, 0);
            StartRecharge();
            if (sound) sound->Play_HintClicked();
            SetIconAlpha(0.33f);
        } else {
            PayForHint();
            if (auto* animator = HintMarker() ? HintMarker()->GetComponent<engine::Animator>() : nullptr)
                animator->Play("HintActive", 0, 0);
            if (sound) sound->Play_HintClicked();
        }
        MosaicShowHint();
        // The hint is the swap itself, made at once: the marker goes back to rest so that the
        // next hint (or the watch-video offer) is not refused as if one still showed.
        ClearHintMarker();
        return;
    }
    if (mode.hint == HintRule::CardPair) {
        // The minus-coins pop-up stays active for a moment after a payment; refusing while it
        // shows keeps quick presses from paying twice for card hints.
        if ((r && r->minusCoinsHolder && r->minusCoinsHolder->activeSelf()) || !MemoryHintPossible()) return;
        if (GV::isAmazon) {
            if (sound) sound->Play_HintClicked();
            StartRecharge();
            SetIconAlpha(0.33f);
        } else {
            PayForHint();
            if (sound) sound->Play_HintClicked();
        }
        MemoryShowHint();
        return;
    }

    if (!GV::isAmazon && r) {
        const int markers = r->hintHolder ? r->hintHolder->childCount() : 0;
        // One k for both halves of a split view, so the two pictures get the marker of the same
        // number. ChooseMarker must run before PlaceHintMarker, which plays the animator of child
        // 0.
        const int k = markers > 0 ? E().random().Range(0, markers) : 0;
        ChooseMarker(r->hintHolder.get(), k);
        if (mode.splitView) ChooseMarker(r->findTheDifferenceHintHolder.get(), k);
    }
    PickHintedObject();
    // With nothing on offer the hint ends here, before coins are taken or a recharge starts.
    if (!hintedGameObject) return;
    if (mode.flashlight) FlyFlashlightTo(hintedGameObject->transform()->position());
    if (GV::isAmazon) {
        StartRecharge();
    } else {
        StopCoroutine("ShowMinusCoinsAnimation");
        StartCoroutine("ShowMinusCoinsAnimation");
        GV::coins -= HintPrice();
        SaveCoins();
    }
    if (mode.hint != HintRule::RevealWord) {
        PlaceHintMarker(*hintedGameObject);
    } else {
        for (const auto& slot : offeredSlots) {
            if (!slot || slot->offeredObject != hintedGameObject || !slot->hiddenObjectText) continue;
            // The same test as in HintButtonPressed: a word still scrambled is solved in its slot,
            // one already readable gets the marker over its object.
            if (slot->hiddenObjectText->text() == hintedGameObject->anagram &&
                hintedGameObject->anagram != hintedGameObject->translation) {
                StartCoroutine(ChangeAnagramIntoTranslation(slot->hiddenObjectText, hintedGameObject->translation));
                if (auto* animator = slot->GetComponent<engine::Animator>())
                    animator->Play(HiddenObjectInterface::kAnagramSolveState, 0, 0);
            } else {
                PlaceHintMarker(*hintedGameObject);
            }
            // One slot offers the hinted object, so the search ends at the first match.
            break;
        }
    }
    if (GV::isAmazon) {
        // The icon stays dimmed for the whole recharge; EndRecharge sets it back to 1.
        SetIconAlpha(0.33f);
    } else {
        StopCoroutine("PLayHintButtonAnimation");
        StartCoroutine("PLayHintButtonAnimation");
    }
    if (sound) sound->Play_HintClicked();
}

void GameplayManager::MoveHintMarkerTo(ObjectProperties& object) {
    LevelControler* r = LevelControler::Instance();
    if (!r || !r->hintHolder) return;
    // The marker aims at the object's pivot where it has one, else at the object's own position.
    GameObject* pivot = object.gameObject()->Find(ObjectProperties::kPivotPath);
    const engine::Vector3 at = InPictureWorld(pivot ? pivot->transform() : object.transform());
    SetObjectPositionToCanvasPosition(r->hintHolder.get(), at);
    // The second picture lies half a screen to the right: with at.x = -3 and a half width of 5 its
    // marker goes to x = 2.
    if (traits().splitView && r->findTheDifferenceHintHolder)
        SetObjectPositionToCanvasPosition(r->findTheDifferenceHintHolder.get(), {at.x + halfScreenWidth, at.y, at.z});
}

void GameplayManager::PlaceHintMarker(ObjectProperties& object) {
    LevelControler* r = LevelControler::Instance();
    if (!r || !r->hintHolder) return;
    // The marker is moved before it is played, so that it does not appear at its parked place
    // first.
    MoveHintMarkerTo(object);
    if (traits().splitView && r->findTheDifferenceHintHolder)
        if (auto* animator = FirstChildAnimator(r->findTheDifferenceHintHolder.get())) animator->Play("HintActive", 0, 0);
    if (auto* animator = FirstChildAnimator(r->hintHolder.get())) animator->Play("HintActive", 0, 0);
}

void GameplayManager::LateUpdate() {
    // The marker is on the screen's canvas, its object in the picture: as the camera zooms and
    // pans the marker goes along, so it never ends up over something else.
    if (hintedGameObject && traits().markerFollowsObject && HintMarkerActive())
        MoveHintMarkerTo(*hintedGameObject);
}

// The translation is taken by value because the coroutine runs on after its caller has returned.
// The text is tested again after the wait, as the slot may be gone by then.
engine::Routine GameplayManager::ChangeAnagramIntoTranslation(engine::Ref<engine::Text> textComponent,
                                                              std::string translationText) {
    co_await engine::WaitForSeconds{kAnagramRevealDelay};
    if (textComponent) textComponent->SetText(translationText);
}

// Stopping this coroutine during its wait leaves the holder active; the run started right after it
// is what hides the holder in the end.
engine::Routine GameplayManager::ShowMinusCoinsAnimation() {
    LevelControler* r = LevelControler::Instance();
    GameObject* holder = r ? r->minusCoinsHolder.get() : nullptr;
    if (!holder) co_return;
    holder->SetActive(true);
    // A price of 50 shows as "-50". The text comes from HintPrice, not from the coins, so it does
    // not matter that callers start this before they deduct.
    const std::string text = "-" + std::to_string(HintPrice());
    if (auto* label = holder->GetComponentInChildren<PlusMinusHolderInterface>(true)) {
        label->SetPlusMinusText(text);
    } else if (auto* plain = holder->GetComponentInChildren<engine::Text>(true)) {
        plain->SetText(text);
    }
    if (auto* animator = FirstChildAnimator(holder)) animator->Play("-Coins", 0, 0);
    co_await engine::WaitForSeconds{kMinusCoinsShown};
    // Looked up again rather than kept across the wait, in case the level was left in the
    // meantime.
    r = LevelControler::Instance();
    if (r && r->minusCoinsHolder) r->minusCoinsHolder->SetActive(false);
}

// The reminder. Every restart begins the wait anew, so it plays once hintCountDownTime has passed
// with no find or hint to restart it.
engine::Routine GameplayManager::PLayHintButtonAnimation() {
    co_await engine::WaitForSeconds{hintCountDownTime};
    LevelControler* r = LevelControler::Instance();
    if (r && r->hintButtonAnimator) r->hintButtonAnimator->Play("HintButtonActive", 0, 0);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_HintInactive();
}

// ---------------------------------------------------------------- Amazon recharge

void GameplayManager::EndRecharge() {
    LevelControler* r = LevelControler::Instance();
    // Counts finished recharges up to 2, and the next recharge takes its length from this value:
    // after 0 come 1 and 2, and from then on it stays at 2. It rises here, at the end, so a
    // recharge under way keeps the length it began with.
    if (hintValue < 2) ++hintValue;
    hintRecharging = false;
    hintReady = true;
    hintTimeLeftWhenPaused = 0;
    if (r && r->hintProgressImage) r->hintProgressImage->SetFillAmount(1);
    SetIconAlpha(1);
    if (r && r->hintButtonAnimator) r->hintButtonAnimator->Play("HintButtonActive", 0, 0);
    // StartRecharge stopped the reminder; now that a hint is ready its wait starts again.
    StartCoroutine("PLayHintButtonAnimation");
    if (r && r->hintButton) r->hintButton->SetEnabled(true);
}

engine::Routine GameplayManager::HintProgressCoroutine() {
    hintRecharging = true;
    // Taken once, before the loop, so the end of the recharge does not move while it runs.
    const float d = HintRechargeSeconds(hintValue);
    while (Now() < hintFillStartTime + d && !gamePaused) {
        if (LevelControler* r = LevelControler::Instance(); r && r->hintProgressImage)
            r->hintProgressImage->SetFillAmount(1 - (hintFillStartTime + d - Now()) / d);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // The loop also ends on a pause. Leaving here without EndRecharge keeps the hint unready, and
    // HintProgressAfterPauseCoroutine can finish what is left.
    if (gamePaused) co_return;
    EndRecharge();
}

// Runs the remainder of a recharge that a pause cut short. hintTimeLeftWhenPaused must hold the
// seconds left before this starts; with 0 the loop is skipped and the recharge ends a frame later.
engine::Routine GameplayManager::HintProgressAfterPauseCoroutine() {
    hintRecharging = true;
    hintFillStartTime = Now();
    const float d = HintRechargeSeconds(hintValue);
    const float rest = hintTimeLeftWhenPaused;
    while (Now() < hintFillStartTime + rest && !gamePaused) {
        if (LevelControler* r = LevelControler::Instance(); r && r->hintProgressImage)
            r->hintProgressImage->SetFillAmount(1 - (hintFillStartTime + rest - Now()) / d);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (gamePaused) co_return;
    // The start was moved to the resume, so start plus d would lie later than the real end. With
    // -d that sum is 0, and the finished recharge does not look as if it were still running.
    hintFillStartTime = -d;
    EndRecharge();
}

// ---------------------------------------------------------------- the watch-video offer

void GameplayManager::WatchVideoForFreeHint() {
    if (!GV::isAmazon)
        if (KestrovaCMS* bridge = KestrovaCMS::Instance()) bridge->IsVideoRewardAvailable(6);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

void GameplayManager::UnpauseGameAfterWatchedVideo() {
    // No pause pop-up was opened; what the offer held goes on.
    if (gameOverCalled_ || !gamePaused) return;
    // Cleared before the bars are resumed, because the recharge loops stop as soon as they see
    // gamePaused set.
    gamePaused = false;
    ResumeRunningBars();
}

}  // namespace game
