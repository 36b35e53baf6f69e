// The tutorial's own play while it holds the level's: the tap on the object a step points out,
// the free hint, and the watch of the light, the mosaic tile and the memory cards.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "game/play/CameraZoom.h"
#include "game/play/CardScript.h"
#include "game/play/GameplayManager.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/play/ObjectHitHolderInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayRules.h"
#include "game/play/PlayTaps.h"
#include "game/state/LevelControler.h"
#include "game/state/SoundManager.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using engine::GameObject;

engine::Engine& E() { return engine::Engine::Current(); }

// The markers and pop-ups keep their Animator on the first child, so the order of children
// matters. The result is null without a child or without an Animator on it.
engine::Animator* FirstChildAnimator(GameObject* o) {
    if (!o || o->childCount() == 0) return nullptr;
    return o->GetChild(0)->GetComponent<engine::Animator>();
}

}  // namespace

engine::Transform* TutorialManager::RaycastFunction2D(engine::Vector3 pos, engine::Camera* cam) const {
    // The level's own rule of what a tap meets: only colliders of findable objects count.
    GameplayManager* play = Play();
    return play ? play->RaycastFunction2D(pos, cam) : nullptr;
}

// Taps on offered objects are handled first, then the watches of the modes whose steps end on
// something other than a find.
void TutorialManager::Update() {
    if (handedBack_) return;
    const engine::Input& input = E().input();
    // A tap counts on release, and not over the interface or during a zoom. canClickOnObjects is
    // the step's own gate: FindObject closes it after each find, and a step that wants a tap opens
    // it.
    if (PointerWentUp(input) && !InterfaceHasThePointer() && !isZooming && canClickOnObjects) {
        const engine::Vector2 at = PointerPosition(input);
        engine::Transform* hit = RaycastFunction2D({at.x, at.y, 0}, engine::Camera::main());
        GameplayManager* play = Play();
        ObjectProperties* object = hit && play ? play->ObjectOfCollider(hit) : nullptr;
        ObjectList* offered = Offered();
        // The ray can meet an object that is not in the bar yet, so only those in the offered list
        // count as found.
        if (object && offered &&
            std::any_of(offered->begin(), offered->end(), [object](const auto& o) { return o.get() == object; }))
            FindObject(hit);
    }
    // The find above calls NextStep, which may end the tutorial within this same frame, so the
    // flag is read again before the watches run.
    if (handedBack_) return;
    if (gameMode == GameplayManager::kNightMode) WatchNightMode();
    if (gameMode == GameplayManager::kMosaic || gameMode == GameplayManager::kMemoryGame) WatchMiniGames();
}

// Runs while the player drags the light to its target in step 3. The guiding hand makes way for
// the finger and comes back when the finger lifts short of the goal.
void TutorialManager::WatchNightMode() {
    if (currentStep != 3) return;
    const engine::Input& input = E().input();
    if (PointerWentDown(input)) {
        if (handObjectHolder) handObjectHolder->SetActive(false);
        StopCoroutine(kMoveHandObjectFromOnePointToAnother);
    } else if (PointerWentUp(input)) {
        if (handObjectHolder) handObjectHolder->SetActive(true);
        // Stopped before it is started, so two copies never pull the hand at once.
        StopCoroutine(kMoveHandObjectFromOnePointToAnother);
        StartCoroutine(kMoveHandObjectFromOnePointToAnother);
    }
    // The frame of the release is left out, so the light has to arrive under a finger still held
    // down.
    if (PointerHeld(input) && !PointerWentUp(input) && flashLightHolder && flashlightTutorialObject) {
        const engine::Vector3 light = flashLightHolder->position();
        const engine::Vector3 target = flashlightTutorialObject->transform()->position();
        const float dx = light.x - target.x, dy = light.y - target.y;
        // The distance is taken in x and y only, as depth doesn't matter on screen: offsets of 3
        // and 4 give 5. Moving on makes currentStep 4, so the check at the top stops this from
        // firing again next frame.
        if (std::sqrt(dx * dx + dy * dy) < kLightArrival) NextStep_FlashLight();
    }
}

// Turns the state of the tiles or cards into steps. It reads what the mini-game's own managers and
// cards have recorded and takes no input itself.
void TutorialManager::WatchMiniGames() {
    if (gameMode == GameplayManager::kMosaic) {
        if (!mosaicPartSelected && currentStep == 3 && mosaicGameManager && mosaicGameManager->selectedPart) {
            // The flag must be set before NextStep, because HighlightNext clears it inside that
            // call. The other way round it would stay set and step 4 would wait forever.
            mosaicPartSelected = true;
            NextStep();
        }
        if (!mosaicPartSelected && currentStep == 4 && mosaicPart && mosaicPart->InPlace()) {
            mosaicPartSelected = true;
            NextStep();
        }
        return;
    }
    // The memory game uses the same flag as the mosaic: one turned card ends step 3, its partner
    // ends step 4.
    if (!mosaicPartSelected && currentStep == 3 && card1 && card1->turned) {
        mosaicPartSelected = true;
        NextStep();
    }
    if (!mosaicPartSelected && currentStep == 4 && card2 && card2->turned) {
        mosaicPartSelected = true;
        NextStep();
    }
}

// Scores a find, clears its hint, moves the lists on, plays the effects and then goes to the next
// step. A collider that belongs to no offered object changes nothing.
void TutorialManager::FindObject(engine::Transform* colliderHit) {
    GameplayManager* play = Play();
    ObjectList* offered = Offered();
    ObjectProperties* found = play ? play->ObjectOfCollider(colliderHit) : nullptr;
    if (!found || !offered) return;
    const auto at = std::find_if(offered->begin(), offered->end(), [found](const auto& o) { return o.get() == found; });
    if (at == offered->end()) return;
    // Holds the object while the lists below drop it, since it is still used after its place is
    // taken.
    engine::Ref<ObjectProperties> keep(found);
    // Switched off at once, so a second tap can't score the same object again.
    if (auto* collider = colliderHit->gameObject()->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(false);
    const int index = static_cast<int>(at - offered->begin());
    score += basicPointsValue;
    coinsCollected += 1;
    engine::Transform* holder = colliderHit->parent();
    ObjectHitAnimationPlay(holder ? holder->position() : found->transform()->position(), basicPointsValue);

    // Only finding the hinted object puts the marker away. The index goes back to -1, so the next
    // hint chooses afresh.
    if (index == hintedObjectIndex) {
        hintedObjectIndex = -1;
        if (hintHolder) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(hintHolder->transform()))
                rect->SetAnchoredPosition(GameplayManager::kParkedPosition);
            if (engine::Animator* marker = FirstChildAnimator(hintHolder.get())) marker->Play("HintIdle", 0, 0);
        }
    }
    // The lists and the bar move on as on the level's own find: the next object waiting takes
    // the found one's place and its slot.
    const bool last = !remainingHiddenObjectsList || remainingHiddenObjectsList->empty();
    // The slot is fetched by the found object's index before the lists move on. An index past the
    // end of the slots gives null, and then no label is touched.
    HiddenObjectInterface* slot = index < static_cast<int>(play->offeredSlots.size())
                                      ? play->offeredSlots[static_cast<size_t>(index)].get()
                                      : nullptr;
    play->OfferNextObject(index, *found);
    // With nothing left waiting there is no successor to fill the slot, so the found object's text
    // is cleared by hand.
    if (last && slot && slot->hiddenObjectText) slot->hiddenObjectText->SetText("");

    if (holder) {
        GameObject* animated = holder->gameObject();
        if (auto* animator = animated->GetComponent<engine::Animator>()) animator->Play(ObjectProperties::kClickedState, 0, 0);
        if (GameObject* audio = animated->Find("AudioHolder"))
            if (auto* source = audio->GetComponent<engine::AudioSource>()) source->Play();
        if (GameObject* particles = animated->Find("ParticlesHolder"))
            if (auto* effect = particles->GetComponent<engine::ParticleSystem>()) effect->Play();
    }
    // One find per step. This must come before NextStep, which may open taps again for the next
    // one. The offered list already holds the successor here, so its collider is switched off too.
    canClickOnObjects = false;
    for (const auto& o : *offered) SetObjectCollider(o.get(), false);
    NextStep();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_CorrectClick();
}

void TutorialManager::RefreshInterfaceOfferedHiddenObjects(ObjectProperties* foundObjectProperties) {
    // The slot of the found object swaps to its successor, or departs, by the level's own rule.
    if (GameplayManager* play = Play()) play->RefreshInterfaceOfferedHiddenObjects(foundObjectProperties);
}

// Takes the first inactive pop-up of the pool. If all are still showing, the find simply has no
// pop-up; the score is already counted.
void TutorialManager::ObjectHitAnimationPlay(engine::Vector3 position, int /*pointsNumber*/) {
    GameObject* popUp = nullptr;
    for (const auto& o : hitGraphicsPool)
        if (o && !o->activeInHierarchy()) {
            popUp = o.get();
            break;
        }
    if (!popUp) return;
    // Being active is also what marks a pop-up as taken, so the next find skips it.
    popUp->SetActive(true);
    SetObjectPositionToCanvasPosition(popUp, position);
    const std::string multiplier = gameMode == GameplayManager::kMemoryGame ? "" : "x1";
    const std::string points = "+" + GameplayManager::FormatPointsText(basicPointsValue);
    // The labels are set through their holder when the pop-up has one, otherwise through the
    // children with these names.
    if (auto* labels = popUp->GetComponentInChildren<ObjectHitHolderInterface>(true)) {
        labels->SetXText(multiplier);
        labels->SetPointsNumberText(points);
    } else {
        if (GameObject* label = popUp->FindDeep("PointsText"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(points);
        if (GameObject* label = popUp->FindDeep("XText"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(multiplier);
    }
    if (engine::Animator* animator = FirstChildAnimator(popUp))
        // The level's own rule, so a find's pop-up flies the same way in and after the tutorial.
        animator->Play(rules::HitDirection(position.x, position.y, rules::LeftDownRule::Mirrored), 0, 0);
}

// When the view is zoomed in, the hint waits for the zoom out to finish and is shown from its
// callback; otherwise it is shown right away.
void TutorialManager::HintButtonPressed() {
    if (handedBack_) return;
    // Only the hint step takes the hint, and only with an object on offer to point at.
    ObjectList* offered = Offered();
    if (gameMode != 0 || currentStep != 4 || !offered || offered->empty()) return;
    engine::Animator* marker = FirstChildAnimator(hintHolder.get());
    // While the marker still shows a hint, another press is ignored, so one hint can't advance two
    // steps.
    if (marker && marker->IsInState("HintActive")) return;
    engine::Camera* camera = engine::Camera::main();
    CameraZoom* zoom = camera ? camera->gameObject()->GetComponent<CameraZoom>() : nullptr;
    if (isZoomedIn && zoom) {
        // The callback runs later, so it holds its own reference to the manager and checks that
        // the tutorial has not ended in the meantime.
        engine::Ref<TutorialManager> self(this);
        zoom->StartZoomingOut([self] {
            if (self && !self->handedBack()) self->ShowHint();
        });
        return;
    }
    ShowHint();
}

// Chooses one of the marker's looks and an offered object, places the marker there and moves on to
// the step that asks for the tap.
void TutorialManager::ShowHint() {
    ObjectList* offered = Offered();
    GameObject* marker = hintHolder.get();
    if (!offered || offered->empty() || !marker || marker->childCount() == 0) return;
    engine::Random& random = E().random();
    const int k = random.Range(0, marker->childCount());
    GameObject* chosen = marker->GetChild(k);
    chosen->SetActive(true);
    // FirstChildAnimator reads child 0, so the chosen look has to come first. With three children
    // and k = 2, the last becomes child 0 and the loop below hides children 1 and 2.
    chosen->SetAsFirstSibling();
    for (int c = 1; c < marker->childCount(); ++c) marker->GetChild(c)->SetActive(false);
    // A hint still pointing into the list is kept, so the same object is shown again. With four
    // objects offered, an index of -1 or 4 is drawn anew, and 0 to 3 stay.
    if (hintedObjectIndex == -1 || hintedObjectIndex >= static_cast<int>(offered->size()))
        hintedObjectIndex = random.Range(0, static_cast<int>(offered->size()));
    const ObjectProperties* hinted = (*offered)[static_cast<size_t>(hintedObjectIndex)].get();
    if (hinted) {
        GameObject* pivot = hinted->gameObject()->Find(ObjectProperties::kPivotPath);
        SetObjectPositionToCanvasPosition(marker, pivot ? pivot->transform()->position() : hinted->transform()->position());
    }
    if (engine::Animator* animator = FirstChildAnimator(marker)) animator->Play("HintActive", 0, 0);
    // Goes from step 4 to step 5, which reads hintedObjectIndex, so the index has to be chosen
    // before this call.
    NextStep();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_HintClicked();
}

}  // namespace game
