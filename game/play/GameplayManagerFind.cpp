// What happens on a find, top to bottom.
//
// A tap on an offered object reaches ElementHitFunction with the collider it hit. The find then
// runs in five short steps, each below in the order it runs:
//   1. Score       the points and coins of the find, and its pop-up over the object;
//   2. Bonus       the window the find opens: its multiplier and its bar;
//   3. Next object the next object waiting takes the found one's place on offer;
//   4. Slot        the found object's slot in the bar shows the next object, or leaves;
//   5. Present     the object's animation, sound and sparkle (Find The Difference's counter);
// and last the miss count starts again, the hint reminder is played again, and when nothing is
// left on offer the play is over. The rules behind the numbers (the bonus step, the pop-up's
// direction) are plain functions in PlayRules.h; what differs by mode is read from the mode's
// description (PlayModeTraits.h).
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RawImage.h"
#include "engine/render/Text.h"
#include "game/play/GameplayManager.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;

float Now() { return static_cast<float>(engine::Engine::Current().time().time); }

void SetCollider(GameObject* o, bool on) {
    if (!o) return;
    if (auto* collider = o->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(on);
}

}  // namespace

void GameplayManager::ElementHitFunction(engine::Transform* colliderHit) {
    if (!colliderHit) return;
    // One find per object: its collider takes no second tap.
    SetCollider(colliderHit->gameObject(), false);
    ObjectProperties* found = ObjectOfCollider(colliderHit);
    const auto at = std::find_if(currentHiddenObjects.begin(), currentHiddenObjects.end(),
                                 [found](const auto& o) { return found && o.get() == found; });
    if (at == currentHiddenObjects.end()) {
        engine::Log::Warning("A find of an object that is not on offer is ignored");
        return;
    }
    const int offered = static_cast<int>(at - currentHiddenObjects.begin());
    // Kept alive while it leaves the lists.
    const engine::Ref<ObjectProperties> keep(found);
    // The object's holder ("AnimationHolder"): its pivot, animator, sound and sparkle.
    engine::Transform* holder = colliderHit->parent();
    const float now = Now();

    const rules::BonusStep bonus =
        rules::BonusAfterFind(BonusWindowOpen(), currentBonusPointsMultiplier, maxBonusPointsMultiplier);
    ScoreFind(bonus, FindPopUpPosition(*found, holder));
    OpenBonusWindow(bonus, now);
    OfferNextObject(offered, *found);
    PresentFind(*found, holder);

    clicksTimeoutCounter = 0;
    clicksTimeoutStartTime = now;
    if (!GlobalVariables::state.platform.isAmazon) {
        StopCoroutine(kPLayHintButtonAnimation);
        StartCoroutine(kPLayHintButtonAnimation);
    }
    if (currentHiddenObjects.empty()) GameOver();
}

bool GameplayManager::BonusWindowOpen() const {
    return Now() < bonusTimerStartTime + static_cast<float>(bonusTime);
}

// ---------------------------------------------------------------- 1. score

engine::Vector3 GameplayManager::FindPopUpPosition(ObjectProperties& found, engine::Transform* holder) {
    if (traits().piecesOnCanvas) {
        // A piece's pivot lies beside its image, under the piece's animation holder.
        engine::Transform* animationHolder = holder ? holder->parent() : nullptr;
        GameObject* pivot = animationHolder ? animationHolder->gameObject()->Find("Pivot") : nullptr;
        return InPictureWorld(pivot ? pivot->transform() : found.transform());
    }
    return holder ? GetPivotPositionForObject(holder) : found.transform()->position();
}

void GameplayManager::ScoreFind(const rules::BonusStep& bonus, engine::Vector3 popUpAt) {
    // The pop-up shows the multiplier the points were taken with.
    currentBonusPointsMultiplier = bonus.multiplier;
    score += basicPointsValue * bonus.multiplier;
    coinsCollected += bonus.coins;
    ObjectHitAnimationPlay(popUpAt);
}

// ---------------------------------------------------------------- 2. bonus

void GameplayManager::OpenBonusWindow(const rules::BonusStep& bonus, float now) {
    bonusTimerStartTime = now;
    currentBonusPointsMultiplier = bonus.nextMultiplier;
    StopCoroutine(kBonusProgresBarCoroutine);
    StopCoroutine(kBonusProgresBarCoroutineAfterPause);
    bonusTimeLeftWhenPaused = 0;
    StartCoroutine(kBonusProgresBarCoroutine);
}

// ---------------------------------------------------------------- 3. next object

void GameplayManager::OfferNextObject(int offered, ObjectProperties& found) {
    // The marker of a hinted object goes with it; a revealed word's goes with its slot (below).
    if (hintedObjectIndex != -1 && hintedObjectIndex == offered && traits().hint != HintRule::RevealWord)
        hints_.ClearHintMarker();

    engine::Ref<ObjectProperties> next;
    if (!remainingHiddenObjectsList.empty()) {
        next = remainingHiddenObjectsList.front();
        if (next) SetCollider(TapTarget(*next), true);
        currentHiddenObjects.push_back(next);
    }
    // The slot of the found object goes with the next one (or with nothing).
    engine::Ref<HiddenObjectInterface> slot =
        offered < static_cast<int>(offeredSlots.size()) ? offeredSlots[offered] : nullptr;
    if (next) offeredSlots.push_back(slot);
    RefreshInterfaceOfferedHiddenObjects(&found);
    if (!remainingHiddenObjectsList.empty()) remainingHiddenObjectsList.erase(remainingHiddenObjectsList.begin());
    currentHiddenObjects.erase(currentHiddenObjects.begin() + offered);
    if (offered < static_cast<int>(offeredSlots.size())) offeredSlots.erase(offeredSlots.begin() + offered);

    // The hinted object moved up when one before it left.
    if (hintedObjectIndex != -1 && offered < hintedObjectIndex) {
        const auto h = std::find(currentHiddenObjects.begin(), currentHiddenObjects.end(), hintedGameObject);
        hintedObjectIndex = h == currentHiddenObjects.end() ? -1 : static_cast<int>(h - currentHiddenObjects.begin());
    }
}

// ---------------------------------------------------------------- 4. slot

void GameplayManager::RefreshInterfaceOfferedHiddenObjects(ObjectProperties* found) {
    if (!found) return;
    HiddenObjectInterface* slot = SlotOffering(*found);
    if (!slot) return;
    const auto at = std::find_if(currentHiddenObjects.begin(), currentHiddenObjects.end(),
                                 [found](const auto& o) { return o.get() == found; });
    const int offered = at == currentHiddenObjects.end() ? -1 : static_cast<int>(at - currentHiddenObjects.begin());
    if (!remainingHiddenObjectsList.empty() && remainingHiddenObjectsList.front()) {
        ShowInSlot(*slot, *remainingHiddenObjectsList.front());
    } else {
        slot->offeredObject = nullptr;
        if (auto* animator = slot->GetComponent<engine::Animator>())
            animator->Play(HiddenObjectInterface::kDepartingState, 0, 0);
        // A slot that has gone takes no presses: shrunk to nothing it must not shield the picture.
        std::vector<engine::Graphic*> graphics;
        slot->gameObject()->GetComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) g->SetRaycastTarget(false);
    }
    if (traits().hint == HintRule::RevealWord && hintedObjectIndex != -1 && hintedObjectIndex == offered)
        hints_.ClearHintMarker();
}

HiddenObjectInterface* GameplayManager::SlotOffering(ObjectProperties& found) const {
    const auto at = std::find_if(currentHiddenObjects.begin(), currentHiddenObjects.end(),
                                 [&found](const auto& o) { return o.get() == &found; });
    const size_t offered = static_cast<size_t>(at - currentHiddenObjects.begin());
    // The slot is bound to the object it offers; nothing else is compared.
    HiddenObjectInterface* slot =
        at != currentHiddenObjects.end() && offered < offeredSlots.size() ? offeredSlots[offered].get() : nullptr;
    if (slot && slot->offeredObject.get() == &found) return slot;
    LevelControler* r = LevelControler::Instance();
    engine::Transform* bar = r ? r->hiddenObjectsHolderInterface.get() : nullptr;
    for (int c = 0; bar && c < bar->gameObject()->childCount(); ++c) {
        auto* s = bar->gameObject()->GetChild(c)->GetComponent<HiddenObjectInterface>();
        if (s && s->offeredObject.get() == &found) return s;
    }
    return nullptr;
}

void GameplayManager::ShowInSlot(HiddenObjectInterface& slot, ObjectProperties& next) {
    slot.offeredObject = &next;
    switch (traits().slotShows) {
        case SlotShows::Anagram: slot.RefreshTextGraphics(next.anagram); break;
        case SlotShows::Picture:
        case SlotShows::Silhouette: slot.RefreshImageGraphics(next.objectSprite); break;
        case SlotShows::Piece:
            if (auto* piece = next.gameObject()->GetComponentInChildren<engine::RawImage>(true))
                slot.RefreshRawImageGraphics(piece);
            break;
        case SlotShows::Name: slot.RefreshTextGraphics(next.translation); break;
    }
}

// ---------------------------------------------------------------- 5. present

void GameplayManager::PresentFind(ObjectProperties& found, engine::Transform* holder) {
    const PlayModeTraits& mode = traits();
    LevelControler* r = LevelControler::Instance();
    if (mode.splitView) {
        if (r && r->findTheDifferenceText)
            r->findTheDifferenceText->SetText(
                std::to_string(hiddenObjectsNumber - static_cast<int>(currentHiddenObjects.size())));
    } else {
        // A piece's animator is on the holder above its image's.
        engine::Transform* animated = mode.piecesOnCanvas && holder ? holder->parent() : holder;
        if (animated)
            if (auto* animator = animated->gameObject()->GetComponent<engine::Animator>())
                animator->Play(ObjectProperties::kClickedState, 0, 0);
    }

    // An object's own sound where it has one (pieces have none), else the find's.
    const bool ownEffects = !mode.piecesOnCanvas;
    SoundManager* sound = SoundManager::Instance();
    GameObject* audioHolder = holder && ownEffects ? holder->gameObject()->Find("AudioHolder") : nullptr;
    auto* source = audioHolder ? audioHolder->GetComponent<engine::AudioSource>() : nullptr;
    if (ownEffects && found.soundClick && SoundManager::soundOn == 1 && source) {
        source->Stop();
        found.StopIdleSoundCoroutine();
        source->SetClip(found.soundClick);
        source->Play();
    } else if (sound) {
        sound->Play_CorrectClick();
    }
    if (ownEffects && holder)
        if (GameObject* particles = holder->gameObject()->Find("ParticlesHolder"))
            if (auto* effect = particles->GetComponent<engine::ParticleSystem>()) effect->Play();
}

}  // namespace game
