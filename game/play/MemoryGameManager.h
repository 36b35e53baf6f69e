#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"

namespace game {

class CardScript;

// The memory game of mode 9, on the level scene's card panel "CardGame". Deals pairs of cards
// with the pictures of the level's hidden objects (5, 8 or 12 pairs by the level's object-count
// difficulty), judges the attempts and, with the last pair, sets the play's score and coins and
// ends the play through the play controller's game over.
class MemoryGameManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kDealDelaySeconds = 0.04f;
    static constexpr std::array<int, 3> kPairsByDifficulty{5, 8, 12};
    static constexpr std::array<int, 3> kCoinsByDifficulty{5, 8, 12};
    // The cards of the panel in layout order: six columns by five rows.
    static constexpr int kPanelCards = 30;

    // ---- Statics: one game per level scene; reset when its manager is created.
    static engine::Ref<MemoryGameManager> memoryGameManager;
    // The cards turned in the current attempt, in the order pressed (0 to 2).
    static std::vector<engine::Ref<CardScript>> clickedCards;
    static int hits;
    // While set every card press is ignored.
    static bool gamePaused;
    static void ResetStatics();

    // ---- Set on the scene object.
    std::vector<engine::Ref<CardScript>> cards;
    std::vector<engine::SpriteRef> listOfAllSprites;
    std::vector<engine::SpriteRef> selectedSprites;
    std::vector<engine::TemplateRef> easyConfigs;
    std::vector<engine::TemplateRef> mediumConfigs;
    engine::Ref<engine::Text> numberOfHitsTextHolder;

    // ---- The play.
    std::vector<int> randomizedIndices;
    int numberOfPairs = 0;
    int difficulty = 0;
    engine::Ref<engine::GameObject> configObject;
    // The list positions the hard layout takes out, one set chosen per play.
    std::array<int, 6> config1{}, config2{}, config3{};
    // The hinted pair: empty, or the hinted card followed by its partner.
    std::vector<engine::Ref<CardScript>> hintCards;

    void StartGame();
    engine::Routine StartGameCoroutine();
    void SelectSpritesForGame();
    void RandomizeIndices();
    void SetSpritesAndIndicesToCards();
    void ShowHint();
    void FinishedGame();
    void PauseGame();
    void UnpauseGame();

    // Whether card presses count now: the play runs (or its tutorial drives it) and neither the
    // game nor the play is paused. Under the curtain, in the pause and in the penalty pause they
    // do not.
    static bool TakesPresses();
    // Whether the play's hint may ask for a hint now: a game dealt and not finished, and at most
    // one card turned (never during the look at two).
    static bool HintPossible();
    // A found pair: its points over the second card, through the play's hit pop-up.
    void ShowPairPoints(const CardScript& card) const;
    void RefreshCounter() const;
    // The first card in list order of that pair other than `card`.
    CardScript* PartnerOf(const CardScript& card) const;

protected:
    void Awake() override;

private:
    void TakeOutCard(int listPosition);

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kStartGameCoroutine =
        engine::Named("StartGameCoroutine", &MemoryGameManager::StartGameCoroutine);
};

}  // namespace game
