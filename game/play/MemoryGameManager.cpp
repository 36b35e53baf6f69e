/*
 * Deals and runs a pair-matching card game built from the pictures of a level's hidden objects. In
 * its own mode Awake starts a short coroutine that picks the pictures, shuffles the pair numbers
 * and lays them on the cards, in that order, as each step uses what the one before it left. The
 * list of turned cards, the hit count and the pause flag are static and shared by the whole game.
 * Hints point at an open pair or at the partner of the turned card. FinishedGame hands score and
 * coins to the play controller and ends the play.
 */
#include "game/play/MemoryGameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "game/play/CardScript.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }

}  // namespace

engine::Ref<MemoryGameManager> MemoryGameManager::memoryGameManager;
std::vector<engine::Ref<CardScript>> MemoryGameManager::clickedCards;
int MemoryGameManager::hits = 0;
bool MemoryGameManager::gamePaused = false;

void MemoryGameManager::ResetStatics() {
    memoryGameManager = nullptr;
    clickedCards.clear();
    hits = 0;
    gamePaused = false;
}

const engine::ClassTable& MemoryGameManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("StartGame", &MemoryGameManager::StartGame)
                                  .Coroutine(kStartGameCoroutine)
                                  .Method("ShowHint", &MemoryGameManager::ShowHint)
                                  .Method("FinishedGame", &MemoryGameManager::FinishedGame)
                                  .Method("PauseGame", &MemoryGameManager::PauseGame)
                                  .Method("UnpauseGame", &MemoryGameManager::UnpauseGame);
    return table;
}

void MemoryGameManager::Awake() {
    transform()->SetLocalPosition({0, 0, 0});
    gamePaused = false;
    // Positions count from 0 along rows of six. The first set empties the two middle columns of
    // the three middle rows, the second the middle of each edge, the third the outer columns of
    // the three middle rows. Each takes 6 of the 30 cards and leaves 24, the 12 pairs of the hard
    // deal. Keep the numbers ascending: the removal walks them backwards and relies on it.
    config1 = {8, 9, 14, 15, 20, 21};
    config2 = {2, 3, 12, 17, 26, 27};
    config3 = {6, 11, 12, 17, 18, 23};
    hits = 0;
    memoryGameManager = this;
    hintCards.clear();
    clickedCards.clear();
    // In the other modes the component only resets its state and deals nothing.
    if (GV::state.selection.gameMode == GameplayManager::kMemoryGame) StartGame();
}

void MemoryGameManager::StartGame() { StartCoroutine(kStartGameCoroutine); }

engine::Routine MemoryGameManager::StartGameCoroutine() {
    // By then the level set-up has published the play controller.
    co_await engine::WaitForSeconds{kDealDelaySeconds};
    GameplayManager* play = GameplayManager::gameplayManager.get();
    // Used directly as an index into the pair and coin tables, so it has to stay within 0 to 2.
    // Without a play controller the easiest deal is taken.
    difficulty = play ? play->SelectedLevelDifficulty() : 0;
    SelectSpritesForGame();
    RandomizeIndices();
    SetSpritesAndIndicesToCards();
    if (numberOfPairs > 0) co_return;
    // Nothing could be dealt: the play ends as soon as it runs rather than waiting forever.
    while (!GameplayManager::gameStarted) co_await engine::NextFrame{};
    FinishedGame();
}

// Gathers the pictures, sets the number of pairs and places the layout object. numberOfPairs is
// final after this, and the shuffle, the deal and the end of the game all build on it.
void MemoryGameManager::SelectSpritesForGame() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    GameObject* holder = play ? play->hiddenObjectsHolder.get() : nullptr;
    if (holder) {
        for (int i = 0; i < holder->childCount(); ++i)
            if (auto* o = holder->GetChild(i)->GetComponent<ObjectProperties>(); o && o->objectSprite)
                listOfAllSprites.push_back(o->objectSprite);
        // The cards carry the pictures now: the level picture shows none of its objects.
        E().Destroy(holder);
    }
    engine::Random& random = E().random();
    numberOfPairs = kPairsByDifficulty[difficulty];
    // Only difficulties 0 and 1 use a layout object; the hard deal keeps the panel's own places
    // and takes cards out instead.
    const std::vector<engine::TemplateRef>& configs = difficulty == 0 ? easyConfigs : mediumConfigs;
    if (difficulty < 2 && !configs.empty()) {
        const engine::TemplateRef& chosen = configs[random.Range(0, static_cast<int>(configs.size()))];
        // Under the panel, not at the scene's root: its children are places on the card
        // panel's canvas, and the cards copy their world placement from them.
        if (GameObject* made = chosen ? E().Instantiate(*chosen, gameObject()) : nullptr) {
            made->transform()->SetLocalPosition({0, 0, 0});
            made->transform()->SetLocalScale({1, 1, 1});
            configObject = made;
        }
    }
    // Pictures already in selectedSprites count as well. An easy deal wants 5 pairs; with 3
    // pictures in all it becomes 3 pairs on 6 cards.
    const int available = static_cast<int>(selectedSprites.size() + listOfAllSprites.size());
    if (available < numberOfPairs) {
        engine::Log::Warning("The level picture offers " + std::to_string(available) +
                             " pictures for the memory game where " + std::to_string(numberOfPairs) +
                             " pairs are to be dealt; dealing " + std::to_string(available) + " pairs");
        numberOfPairs = available;
    }
    // Only now, after a possible cut, does the counter show the right total.
    RefreshCounter();
    // A drawn picture leaves the list, so one entry cannot serve two pairs.
    while (static_cast<int>(selectedSprites.size()) < numberOfPairs && !listOfAllSprites.empty()) {
        const int r = random.Range(0, static_cast<int>(listOfAllSprites.size()));
        selectedSprites.push_back(listOfAllSprites[r]);
        listOfAllSprites.erase(listOfAllSprites.begin() + r);
    }
}

// Puts each pair number in twice and draws them out at random until none is left. Two pairs start
// as 0, 0, 1, 1 and may come out as 1, 0, 0, 1.
void MemoryGameManager::RandomizeIndices() {
    std::vector<int> working;
    for (int n = 0; n < numberOfPairs; ++n) {
        working.push_back(n);
        working.push_back(n);
    }
    engine::Random& random = E().random();
    randomizedIndices.clear();
    while (!working.empty()) {
        const int r = random.Range(0, static_cast<int>(working.size()));
        randomizedIndices.push_back(working[r]);
        working.erase(working.begin() + r);
    }
}

// The cards behind the removed one move down a place, so a caller taking out several fixed
// positions must go from the highest to the lowest.
void MemoryGameManager::TakeOutCard(int listPosition) {
    if (listPosition < 0 || listPosition >= static_cast<int>(cards.size())) return;
    if (CardScript* card = cards[listPosition].get()) E().Destroy(card->gameObject());
    cards.erase(cards.begin() + listPosition);
}

void MemoryGameManager::SetSpritesAndIndicesToCards() {
    engine::Random& random = E().random();
    const int wanted = 2 * numberOfPairs;
    if (difficulty < 2) {
        // 10 and 16 are twice the 5 and 8 pairs of these difficulties; with fewer pictures the
        // smaller number holds. Three pairs keep 6 cards.
        const int keep = std::min(difficulty == 0 ? 10 : 16, wanted);
        while (static_cast<int>(cards.size()) > keep) TakeOutCard(random.Range(0, static_cast<int>(cards.size())));
    } else {
        const std::array<int, 6>* sets[] = {&config1, &config2, &config3};
        const std::array<int, 6>& chosen = *sets[random.Range(0, 3)];
        // From the last entry to the first, so each position still names the card it meant.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) TakeOutCard(*it);
        // Fewer pictures than pairs: the cards without a pair go too.
        while (static_cast<int>(cards.size()) > wanted) TakeOutCard(random.Range(0, static_cast<int>(cards.size())));
    }
    for (int i = 0; i < wanted && i < static_cast<int>(cards.size()); ++i) {
        CardScript* card = cards[i].get();
        if (!card || !card->gameObject()->activeInHierarchy()) continue;
        card->index = randomizedIndices[i];
        // In range because the pair count was lowered to the pictures available and
        // selectedSprites was filled up to it.
        card->image = selectedSprites[card->index];
        if (card->frontImage) card->frontImage->SetSprite(card->image);
        // Card i takes the place of the layout's child i; a card beyond the last child stays where
        // the panel has it.
        if (difficulty < 2 && configObject && i < configObject->childCount()) {
            engine::Transform* place = configObject->GetChild(i)->transform();
            card->transform()->SetLocalScale(place->localScale());
            card->transform()->SetPosition(place->position());
        }
    }
}

bool MemoryGameManager::TakesPresses() {
    if (gamePaused) return false;
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (!play || play->gamePaused) return false;
    if (GameplayManager::gameStarted) return true;
    // The tutorial drives the play while it holds the play controller switched off.
    return play->tutorialObject && !play->enabled();
}

// Before the deal numberOfPairs is 0, so the comparison with hits also rules out a hint that comes
// too early.
bool MemoryGameManager::HintPossible() {
    const MemoryGameManager* game = memoryGameManager.get();
    return game && hits < game->numberOfPairs && clickedCards.size() < 2;
}

CardScript* MemoryGameManager::PartnerOf(const CardScript& card) const {
    for (const auto& c : cards)
        if (c && c.get() != &card && c->index == card.index) return c.get();
    return nullptr;
}

// Shows found and total pairs, such as "2 / 5".
void MemoryGameManager::RefreshCounter() const {
    if (numberOfHitsTextHolder)
        numberOfHitsTextHolder->SetText(std::to_string(hits) + " / " + std::to_string(numberOfPairs));
}

void MemoryGameManager::ShowPairPoints(const CardScript& card) const {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    engine::Camera* camera = engine::Camera::main();
    if (!play || !camera) return;
    // The card lies on the interface canvas, where a world point is a screen pixel; the play's
    // pop-up takes a point of the picture, the one seen at that pixel.
    const engine::Vector3 pixel = card.transform()->position();
    play->ObjectHitAnimationPlay(camera->ScreenToWorldPoint({pixel.x, pixel.y, 10}));
}

// Works in two ways. With no card turned it picks a random open pair and makes both cards pulse;
// with one turned it points only at that card's partner.
void MemoryGameManager::ShowHint() {
    engine::Random& random = E().random();
    auto hintPartnerOf = [&](CardScript& card) {
        if (CardScript* partner = PartnerOf(card)) hintCards.push_back(partner);
    };
    if (clickedCards.empty()) {
        // A hint still standing is played again, so asking twice does not give away a second pair.
        if (!hintCards.empty()) {
            for (const auto& c : hintCards)
                if (c) c->Play(CardScript::kCardHintedAnimation);
            return;
        }
        bool open = false;
        // The random search below repeats until it meets a card that is not done; without this
        // check it would never end on a finished board.
        for (const auto& c : cards) open = open || (c && !c->done);
        if (!open) return;
        CardScript* hinted = nullptr;
        while (!hinted) {
            CardScript* c = cards[random.Range(0, static_cast<int>(cards.size()))].get();
            if (c && !c->done) hinted = c;
        }
        hintCards.push_back(hinted);
        hintPartnerOf(*hinted);
        for (const auto& c : hintCards)
            if (c) c->Play(CardScript::kCardHintedAnimation);
        return;
    }
    CardScript* turned = clickedCards.front().get();
    if (!turned) return;
    // The pair hinted before stops pulsing: only the new partner may call for attention.
    for (const auto& c : hintCards)
        if (c && c.get() != turned) c->Play(CardScript::kCardIdle);
    // The turned card goes in first and its partner second, the order the last line counts on.
    hintCards.clear();
    hintCards.push_back(turned);
    if (GameObject* holder = turned->gameObject()->childCount() > 0 ? turned->gameObject()->GetChild(0) : nullptr) {
        if (holder->childCount() > 0) holder->GetChild(0)->SetActive(false);
        if (holder->childCount() > 2) holder->GetChild(2)->SetActive(true);
    }
    hintPartnerOf(*turned);
    // The list holds one entry when no partner was found, hence the size check.
    if (hintCards.size() > 1 && hintCards[1]) hintCards[1]->Play(CardScript::kCardHintedAnimation);
}

// The play is marked as stopped even when there is no controller to take the result.
void MemoryGameManager::FinishedGame() {
    GameplayManager::gameStarted = false;
    GameplayManager* play = GameplayManager::gameplayManager.get();
    // With 8 pairs and a basic value of 100 the score is 8 * 100 * 3 = 2400. The coins go by
    // difficulty, not by pairs dealt: a medium play gives 8.
    if (!play) return;
    // Set, not added: the pairs alone make this play's points and coins.
    play->score = numberOfPairs * GV::state.configuration.basicPointsValue * 3;
    play->coinsCollected = kCoinsByDifficulty[difficulty];
    // Comes last, because game over stores what the play earned and must find score and coins
    // already set.
    play->GameOver();
}

// Separate from the play controller's own pause flag; TakesPresses wants both clear, so lifting
// one does not lift the other.
void MemoryGameManager::PauseGame() { gamePaused = true; }
void MemoryGameManager::UnpauseGame() { gamePaused = false; }

}  // namespace game
