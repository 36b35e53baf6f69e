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
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }
float Now() { return static_cast<float>(E().time().time); }

// The first child is the one ChooseMarker leaves active, so this reaches the marker in use. Null
// for a missing or empty holder.
engine::Animator* FirstChildAnimator(GameObject* o) {
    if (!o || o->childCount() == 0) return nullptr;
    return o->GetChild(0)->GetComponent<engine::Animator>();
}

// The holder is moved rather than deactivated, so its marker's animator can still be sent to
// "HintIdle" afterwards.
void Park(GameObject* o) {
    if (!o) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(o->transform()))
        rect->SetAnchoredPosition(GameplayManager::kParkedPosition);
}

// One marker of the holder, chosen at random, in first place and alone active.
void ChooseMarker(GameObject* holder, int k) {
    if (!holder || holder->childCount() == 0) return;
    // The same k is used for two holders that may differ in size: k = 4 on a holder with 3
    // children becomes 2. The early return above keeps the upper bound from going below 0.
    k = std::clamp(k, 0, holder->childCount() - 1);
    GameObject* marker = holder->GetChild(k);
    marker->SetActive(true);
    // HintMarker and FirstChildAnimator read child 0, so the chosen marker has to move there. The
    // loop can then start at 1 and hide the rest.
    marker->SetAsFirstSibling();
    for (int c = 1; c < holder->childCount(); ++c) holder->GetChild(c)->SetActive(false);
}

void SetIconAlpha(float alpha) {
    LevelControler* r = LevelControler::Instance();
    if (r && r->hintButtonIcon) r->hintButtonIcon->SetColor({1, 1, 1, alpha});
}

// Writes the balance out at once, so a spent hint stays spent if the game closes right after.
void SaveCoins() {
    engine::PlayerPrefs::SetInt(prefs::kCoins, GV::state.progress.coins);
    engine::PlayerPrefs::Save();
}

}  // namespace

int LevelHints::HintPrice() const {
    // An odd cost is cut down when halved: 25 gives 12.
    return play_.traits().halfPriceHint ? GV::state.configuration.hintCost / 2 : GV::state.configuration.hintCost;
}

float GameplayManager::HintRechargeSeconds(int recharges) { return rules::HintRechargeSeconds(recharges); }

GameObject* LevelHints::HintMarker() const {
    LevelControler* r = LevelControler::Instance();
    return r && r->hintHolder && r->hintHolder->childCount() > 0 ? r->hintHolder->GetChild(0) : nullptr;
}

// Judged by the animator's state, not by whether the object is active. A marker therefore blocks
// the next hint until something moves it out of "HintActive", as ClearHintMarker does.
bool LevelHints::HintMarkerActive() const {
    GameObject* marker = HintMarker();
    auto* animator = marker ? marker->GetComponent<engine::Animator>() : nullptr;
    return animator && animator->IsInState("HintActive");
}

void LevelHints::ClearHintMarker() {
    // Resetting the index makes the next PickHintedObject choose afresh. It comes before the
    // controller check so that it happens even without a level controller.
    play_.hintedObjectIndex = -1;
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    for (GameObject* holder : {r->hintHolder.get(), r->findTheDifferenceHintHolder.get()}) {
        if (!holder) continue;
        Park(holder);
        if (auto* animator = FirstChildAnimator(holder)) animator->Play("HintIdle", 0, 0);
    }
}

bool LevelHints::HintedObjectStale() const {
    // The range tests must come before the list is indexed. If the index is 3 and an earlier entry
    // is erased, the object moves to 2, and 3 now names another object or lies past the end; both
    // count as stale.
    return play_.hintedObjectIndex < 0 || play_.hintedObjectIndex >= static_cast<int>(play_.currentHiddenObjects.size()) ||
           play_.currentHiddenObjects[play_.hintedObjectIndex] != play_.hintedGameObject || !play_.hintedGameObject;
}

void LevelHints::PickHintedObject() {
    // A hinted object that is no longer where the index says is picked again rather than
    // pointing the marker at the wrong object (or past the list).
    if (play_.hintedObjectIndex != -1 && !HintedObjectStale()) return;
    if (play_.currentHiddenObjects.empty()) {
        play_.hintedObjectIndex = -1;
        // Callers test hintedGameObject for null after picking, so an empty list ends the hint
        // before anything is paid.
        play_.hintedGameObject = nullptr;
        return;
    }
    play_.hintedObjectIndex = E().random().Range(0, static_cast<int>(play_.currentHiddenObjects.size()));
    play_.hintedGameObject = play_.currentHiddenObjects[play_.hintedObjectIndex];
}

// ---------------------------------------------------------------- the button

void LevelHints::HintButtonPressed() {
    if (play_.gamePaused || !GameplayManager::gameStarted) return;
    LevelControler* r = LevelControler::Instance();
    const int price = HintPrice();
    if (GV::state.progress.coins < price) {
        // While a marker already shows, the press is ignored instead of raising the offer over it.
        if (HintMarkerActive()) return;
        // The play waits for the offer's answer only when the offer is up.
        if (play_.menuManager && r && play_.menuManager->ShowPopUpMenu(r->watchVideoPanel.get())) {
            // The offer holds the play as a pause does, without the pause pop-up: the bonus
            // window keeps its rest and the reminder waits.
            play_.gamePaused = true;
            play_.HoldRunningBars();
        } else {
            engine::Log::Info("The watch-video offer could not open; the play goes on");
        }
        // Too few coins ends the press whether or not the offer opened, so ShowHint is not
        // reached.
        return;
    }
    // A word reveal changes the slot's text and not the picture, so it is handled before the zoom
    // check and needs no zoom-out.
    if (play_.traits().hint == HintRule::RevealWord) {
        PickHintedObject();
        if (!play_.hintedGameObject) return;
        const int slots = static_cast<int>(play_.offeredSlots.size());
        for (int s = 0; s < slots; ++s) {
            HiddenObjectInterface* slot = play_.offeredSlots[s].get();
            if (!slot || slot->offeredObject != play_.hintedGameObject || !slot->hiddenObjectText) continue;
            const std::string& shown = slot->hiddenObjectText->text();
            // A word can be revealed only while its scrambled form is on show and differs from the
            // answer. If the two are equal there is nothing to unscramble, and the press goes on
            // to the marker.
            if (shown == play_.hintedGameObject->anagram && shown != play_.hintedGameObject->translation) {
                auto* animator = slot->GetComponent<engine::Animator>();
                // The text stays scrambled for kAnagramRevealDelay after a reveal is paid for.
                // Without this test, a second press in that time would charge again for the same
                // word.
                if (!animator || !animator->IsInState(HiddenObjectInterface::kAnagramSolveState)) ShowHint();
                return;
            }
            break;  // the word is revealed: the marker comes below
        }
    }
    if (HintMarkerActive() || play_.hintZoomPending) return;
    if (play_.isZoomedIn) {
        engine::Ref<GameplayManager> self(&play_);
        // A true result means the callback will show the hint later, and hintZoomPending turns
        // away further presses until then. False falls through to ShowHint below. The callback
        // repeats the button's checks because ShowHint tests neither the pause nor the balance.
        play_.hintZoomPending = play_.ZoomOutThen([self] {
            if (!self) return;
            self->hintZoomPending = false;
            // Things may have changed during the zoom-out: the play ended or paused, the last
            // object was found, the coins were spent.
            if (self->gamePaused || !GameplayManager::gameStarted || self->currentHiddenObjects.empty() ||
                GV::state.progress.coins < self->HintPrice() || self->hints_.HintMarkerActive())
                return;
            self->hints_.ShowHint();
        });
        if (play_.hintZoomPending) return;
    }
    ShowHint();
}

void LevelHints::PayForHint() {
    // Stopping first matters: an earlier run still waiting would hide the minus-coins label
    // partway through the new showing.
    play_.StopCoroutine(GameplayManager::kShowMinusCoinsAnimation);
    play_.StartCoroutine(GameplayManager::kShowMinusCoinsAnimation);
    GV::state.progress.coins -= HintPrice();
    SaveCoins();
    play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
    play_.StartCoroutine(GameplayManager::kPLayHintButtonAnimation);
}

void LevelHints::StartRecharge() {
    // The start time must be set before HintProgressCoroutine starts, since it measures from it.
    // Both fill routines are stopped so that a single one drives the progress image, and the
    // button stays disabled until EndRecharge.
    play_.hintFillStartTime = Now();
    play_.hintTimeLeftWhenPaused = 0;
    play_.hintRecharging = true;
    play_.hintReady = false;
    play_.StopCoroutine(GameplayManager::kHintProgressCoroutine);
    play_.StopCoroutine(GameplayManager::kHintProgressAfterPauseCoroutine);
    play_.StartCoroutine(GameplayManager::kHintProgressCoroutine);
    if (LevelControler* r = LevelControler::Instance(); r && r->hintButton) r->hintButton->SetEnabled(false);
    // A button animation still waiting from the last recharge would otherwise play
    // "HintButtonActive" while the button is disabled.
    play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
}

// Carries out and charges for one hint: the mosaic and card rules finish in their own branches,
// the others pick a hidden object. The caller must have checked the balance, as the price is
// subtracted here without a test.
void LevelHints::ShowHint() {
    LevelControler* r = LevelControler::Instance();
    SoundManager* sound = SoundManager::Instance();
    const PlayModeTraits& mode = play_.traits();
    if (mode.hint == HintRule::MosaicSwap) {
        // Tested before the charge or the recharge, so a hint that cannot be given costs nothing.
        if (!play_.MosaicHintPossible()) return;
        if (GV::state.platform.isAmazon) {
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
        play_.MosaicShowHint();
        // The hint is the swap itself, made at once: the marker goes back to rest so that the
        // next hint (or the watch-video offer) is not refused as if one still showed.
        ClearHintMarker();
        return;
    }
    if (mode.hint == HintRule::CardPair) {
        // The minus-coins label is up for kMinusCoinsShown after a paid hint, so this also keeps
        // quick presses from paying twice.
        if ((r && r->minusCoinsHolder && r->minusCoinsHolder->activeSelf()) || !play_.MemoryHintPossible()) return;
        if (GV::state.platform.isAmazon) {
            if (sound) sound->Play_HintClicked();
            StartRecharge();
            SetIconAlpha(0.33f);
        } else {
            PayForHint();
            if (sound) sound->Play_HintClicked();
        }
        play_.MemoryShowHint();
        return;
    }

    if (!GV::state.platform.isAmazon && r) {
        const int markers = r->hintHolder ? r->hintHolder->childCount() : 0;
        // One k serves both holders, so the two halves of a split view show the matching marker.
        const int k = markers > 0 ? E().random().Range(0, markers) : 0;
        ChooseMarker(r->hintHolder.get(), k);
        if (mode.splitView) ChooseMarker(r->findTheDifferenceHintHolder.get(), k);
    }
    PickHintedObject();
    // Must stay ahead of the recharge and the charge below: with no object left, neither happens.
    if (!play_.hintedGameObject) return;
    if (mode.flashlight) play_.FlyFlashlightTo(play_.hintedGameObject->transform()->position());
    if (GV::state.platform.isAmazon) {
        StartRecharge();
    } else {
        play_.StopCoroutine(GameplayManager::kShowMinusCoinsAnimation);
        play_.StartCoroutine(GameplayManager::kShowMinusCoinsAnimation);
        GV::state.progress.coins -= HintPrice();
        SaveCoins();
    }
    if (mode.hint != HintRule::RevealWord) {
        PlaceHintMarker(*play_.hintedGameObject);
    } else {
        // The slot is matched by object, since two objects may share a name. The first match
        // decides between unscrambling the word and placing the marker, and the loop ends there.
        for (const auto& slot : play_.offeredSlots) {
            if (!slot || slot->offeredObject != play_.hintedGameObject || !slot->hiddenObjectText) continue;
            if (slot->hiddenObjectText->text() == play_.hintedGameObject->anagram &&
                play_.hintedGameObject->anagram != play_.hintedGameObject->translation) {
                play_.StartCoroutine(ChangeAnagramIntoTranslation(slot->hiddenObjectText, play_.hintedGameObject->translation));
                if (auto* animator = slot->GetComponent<engine::Animator>())
                    animator->Play(HiddenObjectInterface::kAnagramSolveState, 0, 0);
            } else {
                PlaceHintMarker(*play_.hintedGameObject);
            }
            break;
        }
    }
    if (GV::state.platform.isAmazon) {
        // The icon stays dimmed through the recharge; EndRecharge restores it to full.
        SetIconAlpha(0.33f);
    } else {
        play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
        play_.StartCoroutine(GameplayManager::kPLayHintButtonAnimation);
    }
    if (sound) sound->Play_HintClicked();
}

void LevelHints::MoveHintMarkerTo(ObjectProperties& object) {
    LevelControler* r = LevelControler::Instance();
    if (!r || !r->hintHolder) return;
    // The object's pivot child, if it has one, sets the spot instead of the object's own origin.
    GameObject* pivot = object.gameObject()->Find(ObjectProperties::kPivotPath);
    const engine::Vector3 at = play_.InPictureWorld(pivot ? pivot->transform() : object.transform());
    play_.SetObjectPositionToCanvasPosition(r->hintHolder.get(), at);
    // The second marker sits half a screen to the right in the same world units: x = 1 with a half
    // width of 5 gives 6.
    if (play_.traits().splitView && r->findTheDifferenceHintHolder)
        play_.SetObjectPositionToCanvasPosition(r->findTheDifferenceHintHolder.get(), {at.x + play_.halfScreenWidth, at.y, at.z});
}

void LevelHints::PlaceHintMarker(ObjectProperties& object) {
    LevelControler* r = LevelControler::Instance();
    if (!r || !r->hintHolder) return;
    // The holder is moved before its animation starts, so the marker does not light up where
    // ClearHintMarker parked it.
    MoveHintMarkerTo(object);
    if (play_.traits().splitView && r->findTheDifferenceHintHolder)
        if (auto* animator = FirstChildAnimator(r->findTheDifferenceHintHolder.get())) animator->Play("HintActive", 0, 0);
    if (auto* animator = FirstChildAnimator(r->hintHolder.get())) animator->Play("HintActive", 0, 0);
}

void LevelHints::FollowHintedObject() {
    // The marker is on the screen's canvas, its object in the picture: as the camera zooms and
    // pans the marker goes along, so it never ends up over something else.
    if (play_.hintedGameObject && play_.traits().markerFollowsObject && HintMarkerActive())
        MoveHintMarkerTo(*play_.hintedGameObject);
}

// The text is taken by value because the routine outlives the call that started it; a reference
// could dangle during the wait. The label is a Ref, tested again afterwards in case it was
// destroyed meanwhile.
engine::Routine LevelHints::ChangeAnagramIntoTranslation(engine::Ref<engine::Text> textComponent,
                                                              std::string translationText) {
    co_await engine::WaitForSeconds{GameplayManager::kAnagramRevealDelay};
    if (textComponent) textComponent->SetText(translationText);
}

engine::Routine LevelHints::ShowMinusCoinsAnimation() {
    LevelControler* r = LevelControler::Instance();
    GameObject* holder = r ? r->minusCoinsHolder.get() : nullptr;
    if (!holder) co_return;
    holder->SetActive(true);
    // The label reads the price itself, so it matches what was charged, half price included: a
    // cost of 25 shows "-25", or "-12" at half price.
    const std::string text = "-" + std::to_string(HintPrice());
    if (auto* label = holder->GetComponentInChildren<PlusMinusHolderInterface>(true)) {
        label->SetPlusMinusText(text);
    } else if (auto* plain = holder->GetComponentInChildren<engine::Text>(true)) {
        plain->SetText(text);
    }
    if (auto* animator = FirstChildAnimator(holder)) animator->Play("-Coins", 0, 0);
    co_await engine::WaitForSeconds{GameplayManager::kMinusCoinsShown};
    // The controller is looked up again because it may have gone or been replaced during the wait.
    r = LevelControler::Instance();
    if (r && r->minusCoinsHolder) r->minusCoinsHolder->SetActive(false);
}

engine::Routine LevelHints::PLayHintButtonAnimation() {
    // The wait comes first, so stopping this routine in time cancels both the animation and the
    // sound.
    co_await engine::WaitForSeconds{play_.hintCountDownTime};
    LevelControler* r = LevelControler::Instance();
    if (r && r->hintButtonAnimator) r->hintButtonAnimator->Play("HintButtonActive", 0, 0);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_HintInactive();
}

// ---------------------------------------------------------------- Amazon recharge

void LevelHints::EndRecharge() {
    LevelControler* r = LevelControler::Instance();
    // The count picks the length of the next recharge and stops at 2. Starting from 0, the
    // recharges use 0, 1, 2, 2 and so on, so the length no longer changes from the third one.
    if (play_.hintValue < 2) ++play_.hintValue;
    play_.hintRecharging = false;
    play_.hintReady = true;
    play_.hintTimeLeftWhenPaused = 0;
    if (r && r->hintProgressImage) r->hintProgressImage->SetFillAmount(1);
    SetIconAlpha(1);
    if (r && r->hintButtonAnimator) r->hintButtonAnimator->Play("HintButtonActive", 0, 0);
    play_.StartCoroutine(GameplayManager::kPLayHintButtonAnimation);
    if (r && r->hintButton) r->hintButton->SetEnabled(true);
}

engine::Routine LevelHints::HintProgressCoroutine() {
    play_.hintRecharging = true;
    // Read once, before EndRecharge raises hintValue, so the length stays fixed for the whole
    // recharge.
    const float d = GameplayManager::HintRechargeSeconds(play_.hintValue);
    while (Now() < play_.hintFillStartTime + d && !play_.gamePaused) {
        if (LevelControler* r = LevelControler::Instance(); r && r->hintProgressImage)
            r->hintProgressImage->SetFillAmount(1 - (play_.hintFillStartTime + d - Now()) / d);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // A pause ends the routine without finishing the recharge; HintProgressAfterPauseCoroutine is
    // the one that carries on from the time left.
    if (play_.gamePaused) co_return;
    EndRecharge();
}

engine::Routine LevelHints::HintProgressAfterPauseCoroutine() {
    play_.hintRecharging = true;
    play_.hintFillStartTime = Now();
    const float d = GameplayManager::HintRechargeSeconds(play_.hintValue);
    // hintTimeLeftWhenPaused must hold the remaining seconds before this routine starts; at 0 the
    // loop is skipped and the recharge ends after one frame.
    const float rest = play_.hintTimeLeftWhenPaused;
    while (Now() < play_.hintFillStartTime + rest && !play_.gamePaused) {
        if (LevelControler* r = LevelControler::Instance(); r && r->hintProgressImage)
            r->hintProgressImage->SetFillAmount(1 - (play_.hintFillStartTime + rest - Now()) / d);
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (play_.gamePaused) co_return;
    // The start plus d is now 0, so by the clock this recharge counts as long over.
    play_.hintFillStartTime = -d;
    EndRecharge();
}

// ---------------------------------------------------------------- the watch-video offer

void LevelHints::WatchVideoForFreeHint() {
    // This only asks the bridge about a video; it neither adds coins nor lifts the pause. The
    // click sounds either way, on Amazon too.
    if (!GV::state.platform.isAmazon)
        if (KestrovaCMS* bridge = KestrovaCMS::Instance()) bridge->IsVideoRewardAvailable(6);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

void LevelHints::UnpauseGameAfterWatchedVideo() {
    // No pause pop-up was opened; what the offer held goes on.
    if (play_.results_.gameOverCalled() || !play_.gamePaused) return;
    play_.gamePaused = false;
    play_.ResumeRunningBars();
}

// Runs the marker update for each frame; it does nothing unless a marker is active and the mode
// lets it follow its object.
void GameplayManager::LateUpdate() { hints_.FollowHintedObject(); }

}  // namespace game
