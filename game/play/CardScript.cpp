/*
 * Runs an attempt at a pair through the static list MemoryGameManager::clickedCards, which all
 * cards share. Press adds a card to the list and turns it up; the second card starts CheckCards,
 * which waits, compares the two and empties the list. Until then the full list blocks further
 * presses, so every way out of the judging has to leave it short of two.
 */
#include "game/play/CardScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/play/MemoryGameManager.h"
#include "game/state/LevelControler.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using M = MemoryGameManager;

bool Contains(const std::vector<engine::Ref<CardScript>>& list, const CardScript* card) {
    return std::any_of(list.begin(), list.end(), [card](const auto& c) { return c.get() == card; });
}

void Sound(void (SoundManager::*play)()) {
    if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

}  // namespace

const engine::ClassTable& CardScript::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine("CheckCards", &CardScript::CheckCards)
                                  .Method("TurnToImage", &CardScript::TurnToImage)
                                  .Method("TurnToBack", &CardScript::TurnToBack)
                                  .Method("Paired", &CardScript::Paired);
    return table;
}

void CardScript::Start() {
    if (gameObject()->childCount() > 0) anim = gameObject()->GetChild(0)->GetComponent<engine::Animator>();
    done = false;
    turned = false;
}

void CardScript::Play(const char* state) {
    if (anim) anim->Play(state, 0, 0);
}

// Only this entry checks the collider; a direct call to Press goes through even when it is off.
void CardScript::OnPointerDown(const engine::PointerEventData&) {
    engine::BoxCollider2D* box = collider();
    if (box && !box->enabled()) return;
    Press();
}

void CardScript::Press() {
    // The turned test also stops a card from being paired with itself.
    if (!M::TakesPresses() || M::clickedCards.size() > 1 || done || turned) return;
    M::clickedCards.push_back(this);
    Play(kTurnFront);
    Sound(&SoundManager::Play_CardTurnedFront);
    M* game = M::memoryGameManager.get();
    // A first card outside the hint puts the hinted cards back to idle; pressing a hinted one
    // leaves their animation running.
    if (game && !game->hintCards.empty() && !Contains(game->hintCards, this) && M::clickedCards.size() == 1)
        for (const auto& c : game->hintCards)
            if (c) c->Play(kCardIdle);
    turned = true;
    if (M::clickedCards.size() == 2) {
        checkPending_ = true;
        check_ = StartCoroutine(CheckCards());
    }
}

void CardScript::OnEnable() {
    // Still pending with a finished routine means the judging was cut off, so it starts again with
    // the full wait.
    if (checkPending_ && check_.done()) check_ = StartCoroutine(CheckCards());
}

engine::Routine CardScript::CheckCards() {
    co_await engine::WaitForSeconds{kCheckSeconds};
    // Lowered only after the wait, so a routine ended during it leaves the flag up for OnEnable.
    checkPending_ = false;
    if (M::clickedCards.size() < 2) co_return;
    CardScript* first = M::clickedCards[0].get();
    CardScript* second = M::clickedCards[1].get();
    M* game = M::memoryGameManager.get();
    if (!first || !second) {
        // A card that no longer exists cannot be judged, and leaving two entries would block every
        // later press.
        M::clickedCards.clear();
        co_return;
    }
    if (first->index == second->index) {
        Sound(&SoundManager::Play_CorrectCardsSelected);
        if (game && Contains(game->hintCards, first)) game->hintCards.clear();
        if (game) game->ShowPairPoints(*second);
        first->done = true;
        first->Play(kDoneAnimation);
        second->done = true;
        second->Play(kDoneAnimation);
        M::clickedCards.clear();
        // Counted before the counter is refreshed and compared, so both see the new pair.
        ++M::hits;
        if (game) {
            game->RefreshCounter();
            if (M::hits == game->numberOfPairs) game->FinishedGame();
        }
    } else {
        first->Play(kTurnBack);
        second->Play(kTurnBack);
        // The two cards just judged are left out, since idle would replace their turn back.
        if (game)
            for (const auto& c : game->hintCards)
                if (c && c.get() != first && c.get() != second) c->Play(kCardIdle);
        Sound(&SoundManager::Play_WrongCardsSelected);
        first->turned = false;
        second->turned = false;
        M::clickedCards.clear();
    }
    if (LevelControler* r = LevelControler::Instance(); r && !r->findTheDifferencePool.empty()) {
        auto& pool = r->findTheDifferencePool;
        if (pool[0] && pool[0]->activeInHierarchy()) {
            pool[0]->SetActive(false);
            if (pool.size() > 1 && pool[1]) pool[1]->SetActive(false);
        }
    }
}

}  // namespace game
