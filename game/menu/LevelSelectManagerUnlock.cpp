// The unlock that a finished level left pending, played on the map: the card first shown locked,
// then its unlock with the sound; all taps are held off while it runs.
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using G = GlobalVariables;

// Where the unlock takes place, with both indices from 0. The level is filled in for a world
// unlock too, and must be a real level there as well.
struct PendingUnlock {
    int world = 0;
    bool isWorld = false;
    int level = 0;
};

// "W_K#L_1": world W (from 0), kind K ("1" a world, "0" a level), level L (from 0).
std::optional<PendingUnlock> ParseUnlock(const std::string& text) {
    // For "2_0#4_1" the halves are "2_0" and "4_1", which give world 2, kind 0 and level 4: the
    // fifth level of the third world. What follows the second half's underscore is not read.
    const size_t hash = text.find('#');
    if (hash == std::string::npos) return {};
    const std::string first = text.substr(0, hash), second = text.substr(hash + 1);
    const size_t a = first.find('_'), b = second.find('_');
    if (a == std::string::npos || b == std::string::npos) return {};
    const auto world = engine::ParseInt(first.substr(0, a));
    const auto kind = engine::ParseInt(first.substr(a + 1));
    const auto level = engine::ParseInt(second.substr(0, b));
    // A part that is no number, or a kind other than 0 and 1, voids the whole text; there is no
    // partial result.
    if (!world || !kind || !level || (*kind != 0 && *kind != 1)) return {};
    // The world is checked before the next line uses it as an index. A result therefore always
    // points at an existing entry of levelTypes, and the routine below need not check again.
    if (*world < 0 || static_cast<size_t>(*world) >= G::state.levels.levelTypes.size()) return {};
    if (*level < 0 || static_cast<size_t>(*level) >= G::state.levels.levelTypes[static_cast<size_t>(*world)].size()) return {};
    return PendingUnlock{*world, *kind == 1, *level};
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

// Runs over many frames and has two branches, level and world, that share the preparation and the
// ending. From the moment the blocker is shown, each way out has to hide it again, or the map
// would take no more taps.
engine::Routine LevelSelectManager::UnlockNewWorldOrLevel() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) co_return;
    // Kept as a Ref of its own because the last use comes several waits later; Show tests it again
    // before touching the object.
    const engine::Ref<engine::GameObject> blocker = r->clickBlocker;
    // 0. At once.
    Show(blocker, true);
    SetWorldAndLevelsParameters();
    const auto unlock = ParseUnlock(G::state.flow.worldLevelUnlock);
    if (!unlock) {
        engine::Log::Warning("The pending unlock \"" + G::state.flow.worldLevelUnlock + "\" names nothing on the map; it is dropped");
        // Cleared so that the unusable text does not stay pending. The warning comes first, as it
        // quotes the text.
        G::state.flow.worldLevelUnlock.clear();
        SnapWorldsStrip(G::state.selection.selectedWorld);
        Show(blocker, false);
        co_return;
    }
    const int W = unlock->world, L = unlock->level;
    SnapWorldsStrip(W);
    // The global selection and the manager's two fields are moved together with the strip, so that
    // they agree on the unlocked world before any animation starts.
    G::state.selection.selectedWorld = W;
    selectedWorld = W;
    lastSelectedWorld = W;

    engine::GameObject* stripObject = LevelsStripObject(W);
    // The strip is switched on before it is laid out, since the layout counts only cards that are
    // active in the hierarchy.
    if (stripObject && !unlock->isWorld) stripObject->SetActive(true);
    ScrollRectSnapController* strip = stripObject && stripObject->childCount() > 0
                                          ? stripObject->GetChild(0)->GetComponent<ScrollRectSnapController>()
                                          : nullptr;
    engine::Ref<engine::GameObject> card;
    int p = -1;
    if (strip) {
        // An inactive strip is not laid out here: it would find no active cards, yet be marked as
        // done, and later EnsureLaidOut calls would do nothing.
        if (stripObject->activeInHierarchy()) strip->EnsureLaidOut();
        // The card is looked up by name, not by position, because an ad cell can take a slot among
        // the levels. L = 4 looks for "Level5", and p keeps the slot where it was found, or -1.
        const std::string name = "Level" + engine::FormatInt(L + 1);
        for (size_t i = 0; i < strip->listOfElements.size(); ++i)
            if (strip->listOfElements[i] && strip->listOfElements[i]->name() == name) {
                card = strip->listOfElements[i];
                p = static_cast<int>(i);
                break;
            }
    }
    // The fallback for a strip that is missing, not laid out yet or without that name; p stays -1
    // then.
    if (!card) card = LevelCardObject(W, L);
    LevelInterface* face = card ? card->GetComponent<LevelInterface>() : nullptr;
    const engine::Ref<engine::Animator> cardAnimator = card ? card->GetComponent<engine::Animator>() : nullptr;
    engine::GameObject* worldCardObject = WorldCardObject(W);
    const engine::Ref<engine::GameObject> worldCard = worldCardObject;
    WorldInterface* worldFace = worldCardObject ? worldCardObject->GetComponent<WorldInterface>() : nullptr;

    if (unlock->isWorld) {
        if (r->worldLevelAnimator) r->worldLevelAnimator->Play("LevelsToWorlds", 0, 0);
    } else {
        if (face) {
            Show(face->unlockedHolder, false);
            Show(face->lockedHolder, true);
        }
        if (strip) {
            // The layout puts the strip back at its starting position, so the snap to the card has
            // to follow it.
            strip->SetScrollRect();
            SnapLevelsStrip(*strip, LevelSlot(*strip, L));
        }
    }
    // The strip's own animations are started, not awaited, so they run beside the steps below.
    if (stripObject && stripObject->childCount() > 0) {
        if (unlock->isWorld)
            StartCoroutine(SetAnimationsForSelectedWorld(stripObject->GetChild(0), p, W));
        else
            StartCoroutine(SetAnimationsForSelectedWorld(stripObject->GetChild(0), L, -1));
    }

    if (!unlock->isWorld) {
        // Names the level whose unlock is playing; -1 stands for none and is put back at the end
        // of the routine.
        unlockingLevel_ = L;
        co_await engine::WaitForSeconds{kLevelUnlockFirst};
        // 1. The card shows itself locked once more.
        if (cardAnimator) cardAnimator->Play("LevelLockedIdle", 0, 0);
        if (face) {
            Show(face->unlockedHolder, false);
            Show(face->lockedHolder, true);
        }
        co_await engine::WaitForSeconds{kLevelUnlockLocked};
        // 4. The unlock.
        if (SoundManager* sound = SoundManager::Instance()) sound->Play_LevelUnlock();
        if (cardAnimator) cardAnimator->Play("LevelLockedUnlocked", 0, 0);
        // The icon's animator is sought on the first grandchild if there is one, otherwise on the
        // first child. A card without an icon simply skips this step.
        if (face && face->gameplayIconHolder && face->gameplayIconHolder->childCount() > 0) {
            engine::Transform* icon = face->gameplayIconHolder->GetChild(0);
            engine::GameObject* iconObject = icon->childCount() > 0 ? icon->GetChild(0)->gameObject() : icon->gameObject();
            if (auto* animator = iconObject->GetComponent<engine::Animator>()) animator->Play("First", 0, 0);
        }
    } else {
        if (worldFace) {
            Show(worldFace->lockedElementsHolder, true);
            Show(worldFace->unlockedElementsHolder, false);
        }
        if (worldCard)
            if (auto* animator = worldCard->GetComponent<engine::Animator>()) animator->Play("WorldLockedIdle", 0, 0);
        co_await engine::WaitForSeconds{kWorldUnlockLocked};
        // 2. The world opens with the sound.
        if (worldCard)
            if (auto* animator = worldCard->GetComponent<engine::Animator>()) animator->Play("WorldLockedUnlocked", 0, 0);
        if (SoundManager* sound = SoundManager::Instance()) sound->Play_LevelUnlock();
        co_await engine::WaitForSeconds{kUnlockPlays};
        // 3. The fifth world asks for a rating; the open face; the event.
        r = LevelSelectControler::Instance();
        // This prompt writes no key: it comes back with every new unlock of the fifth world.
        if (W == kRateWorld && engine::PlayerPrefs::GetInt(prefs::kAlreadyRated) != 7) OpenRatePopup();
        // The card's face is asked for again because the card may have gone during the waits.
        if (worldCard && (worldFace = worldCard->GetComponent<WorldInterface>())) {
            Show(worldFace->lockedElementsHolder, false);
            Show(worldFace->unlockedElementsHolder, true);
        }
        // The event counts worlds from 1, so W = 4 is reported as "5".
        G::FlurryEvent("WorldUnlocked", "World", engine::FormatInt(W + 1));
        co_await engine::WaitForSeconds{kWorldUnlockOpen};
    }
    // 4 and 5. Nothing is pending any more.
    G::state.flow.worldLevelUnlock.clear();
    // The pending text is already empty when this wait begins, so a routine stopped here leaves
    // nothing pending, while one stopped earlier does.
    co_await engine::WaitForSeconds{kUnlockPlays};
    // 6. The prompts due now, then the map is the player's again.
    CheckRatePromptsAfterUnlock();
    unlockingLevel_ = -1;
    r = LevelSelectControler::Instance();
    if (!unlock->isWorld) {
        // The open face replaces the locked one only now, when the unlock animation has had its
        // time. The card is tested and its face fetched anew after the waits.
        if (card && (face = card->GetComponent<LevelInterface>())) {
            Show(face->unlockedHolder, true);
            Show(face->lockedHolder, false);
        }
    } else {
        // A world unlock ends on the worlds view, so the arrows are tied to that strip.
        BindArrows(WorldsStrip());
    }
    Show(blocker, false);
}

}  // namespace game
