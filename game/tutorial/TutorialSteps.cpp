// Each mode's tutorial as numbered steps: a text in the pop-up, or one real action of the play
// shown with the mask and a hand. A step moves on only on the input it waits for.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "game/play/CardScript.h"
#include "game/play/FlashLightControler.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/play/ObjectProperties.h"
#include "game/state/LevelControler.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using engine::GameObject;

// Null objects are skipped, so a step can pass holders the scene may lack without checking them
// first.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void PlayState(GameObject* o, std::string_view state) {
    if (!o) return;
    if (auto* animator = o->GetComponent<engine::Animator>()) animator->Play(state, 0, 0);
}

// The cast gives null for a null object and for one with a plain transform, so callers test the
// result before they use it.
engine::RectTransform* RectOf(GameObject* o) { return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr; }

// An object's pivot child, when it has one, marks the spot to point at; otherwise its own position
// serves. A null object gives a default vector, not an error.
engine::Vector3 PivotOf(const ObjectProperties* o) {
    if (!o) return {};
    if (GameObject* pivot = o->gameObject()->Find(ObjectProperties::kPivotPath)) return pivot->transform()->position();
    return o->transform()->position();
}

}  // namespace

// Hands the call to the step method of the current mode. A mode with no case here is ignored, and
// once the play is handed back nothing moves on, so late calls do no harm to the step count.
void TutorialManager::NextStep() {
    if (handedBack_) return;
    switch (gameMode) {
        case 0: NextStep_Regular(); break;
        case GameplayManager::kTimeAttack: NextStep_TimeAttack(); break;
        case GameplayManager::kPictureSearch: NextStep_Pictures(); break;
        case GameplayManager::kSilhouettes: NextStep_Silhouettes(); break;
        case GameplayManager::kScrambledWords: NextStep_Anagram(); break;
        case GameplayManager::kNightMode: NextStep_FlashLight(); break;
        case GameplayManager::kPictureParts: NextStep_SceneParts(); break;
        case GameplayManager::kFindTheDifference: NextStep_FindTheDifference(); break;
        case GameplayManager::kMosaic: NextStep_MosaicGame(); break;
        case GameplayManager::kMemoryGame: NextStep_MemoryGame(); break;
        default: break;
    }
}

// Counts the step first and then tests it, so the callers' switches see the new number. With a
// count of 6, a call at step 4 gives 5 and true; the next gives 6, ends the tutorial and returns
// false. Callers with work to do must return at once on false. A mode outside the table ends the
// tutorial as well.
bool TutorialManager::BeginStep() {
    if (handedBack_) return false;
    ++currentStep;
    const bool known = gameMode >= 0 && gameMode < static_cast<int>(numberOfSteps_WholeTutorial.size());
    // The test of known comes first, so the table is never read with a mode outside its range.
    if (!known || currentStep >= numberOfSteps_WholeTutorial[static_cast<size_t>(gameMode)]) {
        SkipTutorial();
        return false;
    }
    return true;
}

// The text step shared by night mode, mosaic and memory as their step 2. The flag is cleared
// before the tutorial is told to move on, while HighlightNext sets it for the step after its own.
void TutorialManager::SecondText() {
    Show(PopUp(), true);
    OpenPopUp();
    nextTutorialStepIsText = false;
    NextStepOfTutorial();
}

// Places the mask on the target and the tapping hand 0.4 lower, so the hand doesn't cover what it
// points at: a target at y 1.0 puts the hand at y 0.6.
void TutorialManager::PointAt(GameObject* target) {
    const engine::Vector3 at = WorldOfInterface(target);
    Show(Mask(), true);
    SetObjectPositionToCanvasPosition(Mask(), at);
    Show(handObjectHolder.get(), true);
    PlayState(handObjectHolder.get(), "TutorialTap");
    SetObjectPositionToCanvasPosition(handObjectHolder.get(), {at.x, at.y - 0.4f, at.z});
}

// WatchMiniGames sets mosaicPartSelected when the first tap is taken. It has to be cleared here,
// or the watch would pass over the second tap and step 4 would never end.
void TutorialManager::HighlightNext(GameObject* target) {
    mosaicPartSelected = false;
    Show(handObjectHolder.get(), false);
    StartCoroutine(MoveHighlight(0.1f, WorldOfInterface(target), -1));
    nextTutorialStepIsText = true;
}

void TutorialManager::LastText() {
    Show(Mask(), false);
    Show(handObjectHolder.get(), false);
    Show(PopUp(), true);
    OpenPopUp();
    NextStepOfTutorial();
}

// These six modes have no action to show past the step count, so the result of BeginStep is not
// needed. It still ends the tutorial when their steps run out.
void TutorialManager::NextStep_TimeAttack() { BeginStep(); }
void TutorialManager::NextStep_Pictures() { BeginStep(); }
void TutorialManager::NextStep_Silhouettes() { BeginStep(); }
void TutorialManager::NextStep_Anagram() { BeginStep(); }
void TutorialManager::NextStep_SceneParts() { BeginStep(); }
void TutorialManager::NextStep_FindTheDifference() { BeginStep(); }

// Alternates actions with texts: find an object (2), use the hint (4), find the hinted object (5),
// zoom in (7), move the view (9) and zoom out (11). Steps 3, 6, 8, 10 and 12 are the texts between
// and after them.
void TutorialManager::NextStep_Regular() {
    if (!BeginStep()) return;
    GameObject* mask = Mask();
    GameObject* zoomHand = ZoomHand();
    ObjectList* offered = Offered();
    auto textStep = [&] {
        Show(mask, false);
        Show(handObjectHolder.get(), false);
        OpenPopUp();
        NextStepOfTutorial();
    };
    // Viewport coordinates run from 0 to 1, so 0.5 and 0.5 give the middle of the view whatever
    // the screen size.
    auto maskAtCentre = [&] {
        Show(mask, true);
        if (engine::Camera* camera = engine::Camera::main())
            SetObjectPositionToCanvasPosition(mask, camera->ViewportToWorldPoint({0.5f, 0.5f, 0}));
    };
    // The hand copies the mask's anchored position, so the mask has to be placed before this runs.
    // Steps 9 and 11 only show the mask again and put the hand wherever it already stands.
    auto handOnMask = [&](GameObject* hand, std::string_view state) {
        if (auto* rect = RectOf(hand); rect && maskHoleHolder)
            if (auto* maskRect = RectOf(mask)) rect->SetAnchoredPosition(maskRect->anchoredPosition());
        Show(hand, true);
        PlayState(hand, state);
    };
    switch (currentStep) {
        case 2: {
            // The first offered object is both the target and the index 0 passed on below, so an
            // empty list or an empty first entry ends the tutorial before anything is shown.
            if (!offered || offered->empty() || !offered->front()) return EndForMissingTarget("no object on offer");
            Show(mask, true);
            // The highlight starts on the first entry of the bar and then travels to the object
            // itself, which ties the picture or name in the bar to its place in the scene.
            if (hiddenObjectsHolderInterface && hiddenObjectsHolderInterface->gameObject()->childCount() > 0)
                SetObjectPositionToCanvasPosition(mask, WorldOfInterface(hiddenObjectsHolderInterface->gameObject()->GetChild(0)));
            StartCoroutine(MoveHighlight(0.8f, PivotOf(offered->front().get()), 0));
            break;
        }
        case 3: textStep(); break;
        case 4: {
            Show(mask, true);
            LevelControler* r = LevelControler::Instance();
            // The animator sits on a child of the button, so the parent is what the highlight has
            // to reach.
            GameObject* button = r && r->hintButtonAnimator ? r->hintButtonAnimator->gameObject()->parent() : nullptr;
            StartCoroutine(MoveHighlightToHint(WorldOfInterface(button)));
            break;
        }
        case 5: {
            Show(handObjectHolder.get(), false);
            // ShowHint picks this index before it calls NextStep, and -1 means no hint. The range
            // is tested before the cast, since a negative number cast to size_t would become a
            // huge index.
            if (!offered || hintedObjectIndex < 0 || hintedObjectIndex >= static_cast<int>(offered->size()))
                return EndForMissingTarget("no hinted object");
            StartCoroutine(MoveHighlight(0, PivotOf((*offered)[static_cast<size_t>(hintedObjectIndex)].get()), hintedObjectIndex));
            break;
        }
        case 6: textStep(); break;
        case 7:
            LockOneSecond();
            maskAtCentre();
            handOnMask(zoomHand, "TutorialZoomInHand");
            // Zooming in is opened for this step alone; step 8 closes both flags again while its
            // text is up.
            zoomAllowed = canZoomIn = true;
            ClearText();
            break;
        case 8:
            LockOneSecond();
            Show(zoomHand, false);
            Show(mask, false);
            OpenPopUp();
            zoomAllowed = canZoomIn = false;
            NextStepOfTutorial();
            break;
        case 9:
            LockOneSecond();
            Show(mask, true);
            handOnMask(handObjectHolder.get(), "TutorialMoveHand");
            // Only the general flag is opened here. canZoomIn stays false from step 8, so this
            // step is about moving the view.
            zoomAllowed = true;
            ClearText();
            break;
        case 10: textStep(); break;
        case 11:
            LockOneSecond();
            Show(mask, true);
            handOnMask(zoomHand, "TutorialZoomOutHand");
            zoomAllowed = canZoomOut = true;
            ClearText();
            break;
        case 12:
            Show(zoomHand, false);
            Show(mask, false);
            OpenPopUp();
            NextStepOfTutorial();
            break;
        default: break;
    }
}

// WatchNightMode ends step 3 when the light reaches the object, and FindObject ends step 4 when
// that object is tapped.
void TutorialManager::NextStep_FlashLight() {
    if (!BeginStep()) return;
    GameplayManager* play = Play();
    auto* light = flashLightHolder ? flashLightHolder->gameObject()->GetComponent<FlashLightControler>() : nullptr;
    switch (currentStep) {
        case 2:
            SecondText();
            break;
        case 3:
            // Both the target and the light's controller are needed, and they are tested before
            // the hand or the started play is switched on.
            if (!flashlightTutorialObject || !light) return EndForMissingTarget("no object far enough from the light");
            light->SetEnabled(true);
            Show(handObjectHolder.get(), true);
            // Started by its shared name, so step 4 and WatchNightMode can stop the same routine
            // without keeping a handle.
            StartCoroutine(kMoveHandObjectFromOnePointToAnother);
            // The light follows the finger only while the play counts as started.
            GameplayManager::gameStarted = true;
            break;
        case 4: {
            // The routine moves the hand too, so it is stopped before the hand is placed under the
            // target below.
            StopCoroutine(kMoveHandObjectFromOnePointToAnother);
            // With its controller off the light no longer follows the finger, so the tap asked for
            // next doesn't drag it off the object.
            if (light) light->SetEnabled(false);
            if (!flashlightTutorialObject) return EndForMissingTarget("the light's target is gone");
            Show(handObjectHolder.get(), true);
            PlayState(handObjectHolder.get(), "TutorialTap");
            const engine::Vector3 at = flashlightTutorialObject->transform()->position();
            SetObjectPositionToCanvasPosition(handObjectHolder.get(), {at.x, at.y - 0.4f, at.z});
            nextTutorialStepIsText = true;
            // Update ignores taps until this is set, and the ray needs the target's collider, so
            // both are switched on together. FindObject switches them off again.
            canClickOnObjects = true;
            if (auto* target = flashlightTutorialObject->GetComponent<ObjectProperties>()) SetObjectCollider(target, true);
            break;
        }
        case 5:
            Show(handObjectHolder.get(), false);
            OpenPopUp();
            NextStepOfTutorial();
            break;
        default: break;
    }
    (void)play;
}

// Teaches one swap: step 3 waits for the first tile to be selected, step 4 for it to reach its
// home. WatchMiniGames sees both and calls NextStep.
void TutorialManager::NextStep_MosaicGame() {
    if (!BeginStep()) return;
    MosaicGameManager* game = mosaicGameManager.get();
    switch (currentStep) {
        case 2: {
            mosaicPart = nullptr;
            secondMosaicPart = nullptr;
            if (game)
                for (const auto& part : game->mosaicParts)
                    if (part && !part->InPlace()) {
                        mosaicPart = part;
                        break;
                    }
            // The partner is the tile now lying on the first one's home. If the first tile's
            // originalPositionIndex is 5, the partner is the tile whose currentPositionIndex is 5,
            // so swapping the two brings the first one home.
            if (mosaicPart)
                for (const auto& part : game->mosaicParts)
                    if (part && part->currentPositionIndex == mosaicPart->originalPositionIndex) {
                        secondMosaicPart = part;
                        break;
                    }
            if (!mosaicPart || !secondMosaicPart) return EndForMissingTarget("no tile off its home");
            // Only the chosen pair stays enabled, so no other swap can upset the lesson. This
            // comes after the missing-tile test, so giving up there leaves no tile switched off by
            // this loop.
            for (const auto& part : game->mosaicParts)
                if (part && part != mosaicPart && part != secondMosaicPart) part->SetEnabled(false);
            SecondText();
            break;
        }
        case 3: {
            if (!mosaicPart) return EndForMissingTarget("the tile is gone");
            PointAt(mosaicPart->gameObject());
            break;
        }
        case 4:
            if (!mosaicPart || !secondMosaicPart) return EndForMissingTarget("the tiles are gone");
            // The first tile is already selected; switching it off leaves the partner as the only
            // tile to press.
            mosaicPart->SetEnabled(false);
            HighlightNext(secondMosaicPart->gameObject());
            break;
        case 5:
            LastText();
            // Undoes the switching off in steps 2 and 4, for the first tile as well as the rest.
            if (game)
                for (const auto& part : game->mosaicParts)
                    if (part) part->SetEnabled(true);
            break;
        default: break;
    }
}

// Looks one step ahead because BeginStep does the counting and may end the tutorial itself. With 6
// steps, a call at step 5 turns the cards on first and only then ends it.
void TutorialManager::NextStep_MemoryGame() {
    // The last step gives every card back before the tutorial ends.
    if (currentStep + 1 >= numberOfSteps_WholeTutorial[9] && memoryGameManager)
        for (const auto& card : memoryGameManager->cards)
            if (card && card->collider()) card->collider()->SetEnabled(true);
    if (!BeginStep()) return;
    MemoryGameManager* game = memoryGameManager.get();
    switch (currentStep) {
        case 2: {
            card1 = game && !game->cards.empty() ? game->cards.front() : nullptr;
            card2 = nullptr;
            if (card1)
                for (size_t i = 1; i < game->cards.size(); ++i) {
                    const auto& card = game->cards[i];
                    if (card && card != card1 && card->index == card1->index) {
                        card2 = card;
                        break;
                    }
                }
            if (!card1 || !card2) return EndForMissingTarget("no pair of cards");
            SecondText();
            break;
        }
        case 3: {
            if (!card1) return EndForMissingTarget("the card is gone");
            // Each card's collider is turned on only in the step that asks for that card, which
            // keeps the order of the two taps fixed.
            if (card1->collider()) card1->collider()->SetEnabled(true);
            PointAt(card1->gameObject());
            break;
        }
        case 4:
            if (!card2) return EndForMissingTarget("the second card is gone");
            if (card2->collider()) card2->collider()->SetEnabled(true);
            HighlightNext(card2->gameObject());
            break;
        case 5:
            LastText();
            break;
        default: break;
    }
}

}  // namespace game
