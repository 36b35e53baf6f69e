// The memory game on the level scene as the game builds it, played with scripted pointer input
// on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Text.h"
#include "game/play/CardScript.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/ObjectProperties.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/MiniGameFixture.h"

using game::CardScript;
using game::GameplayManager;
using game::GlobalVariables;
using game::MemoryGameManager;
using namespace play_tests;

namespace {

class MemoryGameTest : public MiniGameFixture {
protected:
    // The level in Memory Game, dealt and past its curtain: the play runs.
    void StartDealt(int difficulty, bool pastCurtain = true) {
        SetDifficulty(difficulty);
        StartLevelScene(GameplayManager::kMemoryGame);
        world->StepSeconds(0.1);
        game = MemoryGameManager::memoryGameManager.get();
        ASSERT_NE(game, nullptr);
        if (pastCurtain) {
            world->StepSeconds(GameplayManager::kCurtainSeconds);
            ASSERT_TRUE(GameplayManager::gameStarted);
        }
    }

    void TapCard(const CardScript* card) { Tap(ScreenOf(card->gameObject())); }

    // Two cards of one pair, and a card of another pair.
    std::array<CardScript*, 3> PairAndOther() const {
        CardScript* a = game->cards[0].get();
        CardScript* b = game->PartnerOf(*a);
        CardScript* other = nullptr;
        for (const auto& c : game->cards)
            if (c->index != a->index) other = c.get();
        return {a, b, other};
    }

    static std::string State(const CardScript* c) { return c->anim ? c->anim->GetCurrentStateName(0) : ""; }

    std::string Counter() const { return game->numberOfHitsTextHolder->text(); }

    MemoryGameManager* game = nullptr;
};

struct DealCase {
    int difficulty, pairs, coins;
};
void PrintTo(const DealCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", " << c.pairs << " pairs, " << c.coins << " coins";
}

class MemoryDealTest : public MemoryGameTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(MemoryDealTest, DealsPairsOfTheLevelsPicturesByDifficulty) {
    const DealCase c = GetParam();
    StartDealt(c.difficulty, false);
    EXPECT_EQ(game->numberOfPairs, c.pairs);
    ASSERT_EQ(game->cards.size(), static_cast<size_t>(2 * c.pairs));
    EXPECT_EQ(Counter(), "0 / " + std::to_string(c.pairs));
    // Every pair number exactly twice, each pair showing its own picture.
    std::map<int, int> count;
    for (const auto& card : game->cards) {
        ++count[card->index];
        EXPECT_EQ(card->image, game->selectedSprites[card->index]);
        EXPECT_EQ(card->frontImage->sprite(), card->image);
        EXPECT_FALSE(card->turned);
    }
    EXPECT_EQ(count.size(), static_cast<size_t>(c.pairs));
    for (const auto& [index, n] : count) EXPECT_EQ(n, 2) << index;
    // The cards carry the pictures: the level picture shows none of its objects.
    EXPECT_EQ(world->engine().Find(GameplayManager::kObjectsHolderPath), nullptr);
    // The cards not dealt are gone.
    world->Step();
    const auto* panel = play->cardGamePanelHolder->Find("Cards");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->childCount(), 2 * c.pairs);

    if (c.difficulty < 2) {
        // Each card sits on its place of the chosen layout, at its size.
        ASSERT_TRUE(game->configObject);
        for (size_t i = 0; i < game->cards.size(); ++i) {
            const engine::Transform* place = game->configObject->GetChild(static_cast<int>(i))->transform();
            EXPECT_NEAR(game->cards[i]->transform()->position().x, place->position().x, 0.01f);
            EXPECT_NEAR(game->cards[i]->transform()->position().y, place->position().y, 0.01f);
            EXPECT_EQ(game->cards[i]->transform()->localScale().x, place->localScale().x);
        }
    } else {
        // Exactly one of the three sets is gone; the others keep their scene places.
        std::set<int> missing;
        for (int k = 1; k <= MemoryGameManager::kPanelCards; ++k) missing.insert(k - 1);
        for (const auto& card : game->cards) missing.erase(std::stoi(card->gameObject()->name().substr(4)) - 1);
        const std::set<int> sets[] = {{game->config1.begin(), game->config1.end()},
                                      {game->config2.begin(), game->config2.end()},
                                      {game->config3.begin(), game->config3.end()}};
        EXPECT_TRUE(missing == sets[0] || missing == sets[1] || missing == sets[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MemoryDealTest,
                         ::testing::Values(DealCase{0, 5, 5}, DealCase{1, 8, 8}, DealCase{2, 12, 12}),
                         [](const auto& param) { return "Difficulty" + std::to_string(param.param.difficulty); });

TEST_F(MemoryGameTest, APairStaysUpAndAMismatchTurnsBackAfterItsLook) {
    StartDealt(0);
    auto [a, b, other] = PairAndOther();
    ASSERT_TRUE(a && b && other);

    // A mismatch: both turn, a third card pressed during the look does not, then both go back.
    TapCard(a);
    EXPECT_TRUE(a->turned);
    EXPECT_EQ(State(a), CardScript::kTurnFront);
    TapCard(other);
    EXPECT_EQ(MemoryGameManager::clickedCards.size(), 2u);
    // No hint during the look at two cards.
    EXPECT_FALSE(MemoryGameManager::HintPossible());
    TapCard(b);
    EXPECT_FALSE(b->turned);
    world->StepSeconds(CardScript::kCheckSeconds);
    EXPECT_FALSE(a->turned);
    EXPECT_FALSE(other->turned);
    EXPECT_EQ(State(a), CardScript::kTurnBack);
    EXPECT_TRUE(MemoryGameManager::clickedCards.empty());
    EXPECT_EQ(MemoryGameManager::hits, 0);

    // The pair: both stay face up and done, the counter moves, the points show over the card.
    TapCard(a);
    TapCard(b);
    world->StepSeconds(CardScript::kCheckSeconds);
    EXPECT_TRUE(a->done && b->done);
    EXPECT_TRUE(a->turned && b->turned);
    EXPECT_EQ(State(b), CardScript::kDoneAnimation);
    EXPECT_EQ(MemoryGameManager::hits, 1);
    EXPECT_EQ(Counter(), "1 / 5");
    bool shown = false;
    for (const auto& pop : game::LevelControler::Instance()->hitGraphicsPool)
        if (pop->activeSelf()) {
            shown = true;
            // Three times the base points, no multiplier, over the second card.
            EXPECT_EQ(pop->FindDeep("PointsText")->GetComponent<engine::Text>()->text(), "+750");
            EXPECT_EQ(pop->FindDeep("XText")->GetComponent<engine::Text>()->text(), "");
            EXPECT_NEAR(pop->transform()->position().x, b->transform()->position().x, 2);
            EXPECT_NEAR(pop->transform()->position().y, b->transform()->position().y, 2);
        }
    EXPECT_TRUE(shown);

    // A found card takes no more presses.
    TapCard(a);
    EXPECT_TRUE(MemoryGameManager::clickedCards.empty());
}

TEST_F(MemoryGameTest, TheSamePictureOnTwoPairsIsNoMatch) {
    StartDealt(0);
    auto [a, b, other] = PairAndOther();
    other->image = a->image;
    TapCard(a);
    TapCard(other);
    world->StepSeconds(CardScript::kCheckSeconds);
    EXPECT_FALSE(a->done);
    EXPECT_FALSE(other->turned);
    EXPECT_EQ(MemoryGameManager::hits, 0);
}

TEST_F(MemoryGameTest, CardsTakePressesOnlyWhileThePlayRunsOrItsTutorialDrivesIt) {
    StartDealt(0, false);
    CardScript* a = game->cards[0].get();
    // Under the curtain.
    TapCard(a);
    EXPECT_FALSE(a->turned);
    world->StepSeconds(GameplayManager::kCurtainSeconds);
    // The pause and the penalty pause both hold the play's pause flag.
    play->gamePaused = true;
    TapCard(a);
    EXPECT_FALSE(a->turned);
    play->gamePaused = false;
    MemoryGameManager::gamePaused = true;
    TapCard(a);
    EXPECT_FALSE(a->turned);
    MemoryGameManager::gamePaused = false;
    // A card whose collider the tutorial switched off.
    a->collider()->SetEnabled(false);
    TapCard(a);
    EXPECT_FALSE(a->turned);
    a->collider()->SetEnabled(true);
    TapCard(a);
    EXPECT_TRUE(a->turned);

    // A tutorial holds the play controller off with the play not started: the cards still play.
    world->StepSeconds(CardScript::kCheckSeconds);
    GameplayManager::gameStarted = false;
    engine::GameObject* tutorial = world->engine().CreateObject("Tutorial");
    tutorial->AddComponent<game::TutorialManager>();
    play->tutorialObject = tutorial->transform();
    play->SetEnabled(false);
    world->Step();
    // The tutorial keeps every card but the one it shows without its collider.
    CardScript* b = game->cards[1].get();
    EXPECT_FALSE(b->collider()->enabled());
    b->collider()->SetEnabled(true);
    TapCard(b);
    EXPECT_TRUE(b->turned);
}

TEST_F(MemoryGameTest, TheLastPairSetsItsOwnScoreAndCoinsAndEndsThePlay) {
    for (const DealCase c : {DealCase{0, 5, 5}, DealCase{2, 12, 12}}) {
        StartDealt(c.difficulty);
        // What the play counted before is replaced, not added to.
        play->score = 999;
        play->coinsCollected = 77;
        for (const auto& card : game->cards) {
            if (card->done) continue;
            CardScript* partner = game->PartnerOf(*card);
            TapCard(card.get());
            TapCard(partner);
            world->StepSeconds(CardScript::kCheckSeconds);
            if (MemoryGameManager::hits == c.pairs - 1) {
                EXPECT_EQ(Counter(), std::to_string(c.pairs - 1) + " / " + std::to_string(c.pairs));
            }
        }
        EXPECT_EQ(MemoryGameManager::hits, c.pairs);
        EXPECT_FALSE(MemoryGameManager::HintPossible());
        EXPECT_EQ(Counter(), std::to_string(c.pairs) + " / " + std::to_string(c.pairs));
        EXPECT_EQ(play->score, c.pairs * 250 * 3);
        EXPECT_EQ(play->coinsCollected, c.coins);
        EXPECT_FALSE(GameplayManager::gameStarted);
        EXPECT_TRUE(play->gamePaused);  // the play's game over has run
    }
}

TEST_F(MemoryGameTest, FewerPicturesThanPairsDealsWhatThereIs) {
    SetDifficulty(2);
    StartLevelScene(GameplayManager::kMemoryGame);
    // The picture keeps seven objects with a picture of their own.
    int kept = 0;
    engine::GameObject* holder = play->hiddenObjectsHolder.get();
    ASSERT_NE(holder, nullptr);
    for (int i = 0; i < holder->childCount(); ++i)
        if (auto* o = holder->GetChild(i)->GetComponent<game::ObjectProperties>(); o && o->objectSprite)
            if (++kept > 7) o->objectSprite = nullptr;
    ASSERT_GT(kept, 7);
    world->StepSeconds(0.1);
    game = MemoryGameManager::memoryGameManager.get();
    EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "dealing 7 pairs"));
    EXPECT_EQ(game->numberOfPairs, 7);
    EXPECT_EQ(game->cards.size(), 14u);
    EXPECT_EQ(Counter(), "0 / 7");
    world->StepSeconds(GameplayManager::kCurtainSeconds);
    for (const auto& card : game->cards) {
        if (card->done) continue;
        TapCard(card.get());
        TapCard(game->PartnerOf(*card));
        world->StepSeconds(CardScript::kCheckSeconds);
    }
    EXPECT_EQ(play->score, 7 * 250 * 3);
    EXPECT_EQ(play->coinsCollected, 12);
}

TEST_F(MemoryGameTest, AHintPointsAtAPairAndIgnoredItReturnsToThatPair) {
    StartDealt(1);
    EXPECT_TRUE(MemoryGameManager::HintPossible());
    TapHint();
    ASSERT_EQ(game->hintCards.size(), 2u);
    CardScript* hinted = game->hintCards[0].get();
    CardScript* partner = game->hintCards[1].get();
    EXPECT_EQ(hinted->index, partner->index);
    EXPECT_NE(hinted, partner);
    EXPECT_FALSE(hinted->done);
    EXPECT_EQ(State(hinted), CardScript::kCardHintedAnimation);
    EXPECT_EQ(State(partner), CardScript::kCardHintedAnimation);

    // The player starts an attempt elsewhere: the hint stops, and the next one repeats it.
    CardScript* elsewhere = nullptr;
    for (const auto& c : game->cards)
        if (c->index != hinted->index) elsewhere = c.get();
    TapCard(elsewhere);
    EXPECT_EQ(State(hinted), CardScript::kCardIdle);
    EXPECT_EQ(State(partner), CardScript::kCardIdle);
    EXPECT_EQ(game->hintCards.size(), 2u);
    world->StepSeconds(0.5);
    // A card is turned; after the wrong second one is judged the pair is hinted again.
    for (const auto& c : game->cards)
        if (c->index != hinted->index && c.get() != elsewhere && c->index != elsewhere->index) {
            TapCard(c.get());
            break;
        }
    world->StepSeconds(CardScript::kCheckSeconds);
    ASSERT_TRUE(MemoryGameManager::clickedCards.empty());
    // The button takes the next hint once the last one's price has shown.
    world->StepSeconds(GameplayManager::kMinusCoinsShown);
    TapHint();
    EXPECT_EQ(game->hintCards[0].get(), hinted);
    EXPECT_EQ(State(hinted), CardScript::kCardHintedAnimation);

    // Taking the hint: the found pair empties it.
    TapCard(hinted);
    TapCard(partner);
    world->StepSeconds(CardScript::kCheckSeconds);
    EXPECT_TRUE(hinted->done);
    EXPECT_TRUE(game->hintCards.empty());
}

TEST_F(MemoryGameTest, AHintWithOneCardTurnedShowsItsPartnerAndIdlesTheOldPair) {
    StartDealt(1);
    TapHint();
    CardScript* oldA = game->hintCards[0].get();
    CardScript* oldB = game->hintCards[1].get();
    // A card of the hinted pair turned would keep the pair; turn one of another pair.
    CardScript* turned = nullptr;
    for (const auto& c : game->cards)
        if (c->index != oldA->index) turned = c.get();
    TapCard(turned);
    // The button takes the next hint once the last one's price has shown.
    world->StepSeconds(GameplayManager::kMinusCoinsShown);
    // The first card of an attempt off the hint idles the hint already; hint again so both show.
    oldA->Play(CardScript::kCardHintedAnimation);
    oldB->Play(CardScript::kCardHintedAnimation);
    TapHint();
    ASSERT_EQ(game->hintCards.size(), 2u);
    EXPECT_EQ(game->hintCards[0].get(), turned);
    CardScript* partner = game->hintCards[1].get();
    EXPECT_EQ(partner, game->PartnerOf(*turned));
    EXPECT_EQ(State(partner), CardScript::kCardHintedAnimation);
    EXPECT_NE(State(turned), CardScript::kCardHintedAnimation);
    EXPECT_EQ(State(oldA), CardScript::kCardIdle);
    EXPECT_EQ(State(oldB), CardScript::kCardIdle);
    // The turned card shows that the hint pairs it, not a hint glow of its own.
    engine::GameObject* holder = turned->gameObject()->GetChild(0);
    EXPECT_FALSE(holder->GetChild(0)->activeSelf());
    EXPECT_TRUE(holder->GetChild(2)->activeSelf());
    TapCard(partner);
    world->StepSeconds(CardScript::kCheckSeconds);
    EXPECT_TRUE(partner->done && turned->done);
    EXPECT_TRUE(game->hintCards.empty());
}

// The card table mid-play, under the build folder, for a person to judge: a found pair, a card
// turned, a hinted pair (in the medium deal, the hint of a turned card's partner).
TEST_F(MemoryGameTest, CardTableRendersMidPlay) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    for (int difficulty : {0, 1, 2}) {
        StartDealt(difficulty);
        auto [a, b, other] = PairAndOther();
        TapCard(a);
        TapCard(b);
        world->StepSeconds(1.0);
        if (difficulty == 1) {
            // A hint with one card turned: its partner glows, the turned card shows the pairing.
            TapCard(other);
            TapHint();
        } else {
            TapHint();
            TapCard(other);
        }
        world->StepSeconds(0.5);
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((screens / ("memory-game-" + std::to_string(difficulty) + ".png")).string()));
        // The table shows every card whole, none over another or under a button.
        SCOPED_TRACE(difficulty);
        std::vector<const engine::GameObject*> cards;
        for (const auto& c : game->cards) cards.push_back(c->gameObject());
        ExpectOnScreenAndClearOfTheButtons(cards, {1920, 1080});
        for (size_t i = 0; i < cards.size(); ++i)
            for (size_t j = i + 1; j < cards.size(); ++j)
                EXPECT_TRUE(Apart(ScreenRect(cards[i]), ScreenRect(cards[j]))) << cards[i]->name() << " and " << cards[j]->name();
    }
}

// A new player's play: a pair whose pop-up a pause interrupts, a mismatch paused while it is
// judged, two hints through the button, the rest by taps; the play ends.
TEST_F(MemoryGameTest, APlayerPlaysToTheEndWithTwoHintsAndPausesInThePopUpAndTheLook) {
    GlobalVariables::state.progress.coins = 100;
    GlobalVariables::state.configuration.hintCost = 10;
    StartDealt(0);
    auto [a, b, other] = PairAndOther();
    TapCard(a);
    TapCard(b);
    world->StepSeconds(CardScript::kCheckSeconds + 0.05);
    engine::GameObject* popUp = nullptr;
    for (const auto& p : game::LevelControler::Instance()->hitGraphicsPool)
        if (p->activeSelf()) popUp = p.get();
    ASSERT_NE(popUp, nullptr);
    PressBack();
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(3);
    PressBack();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(1.5);
    EXPECT_FALSE(popUp->activeSelf()) << "the pop-up ends and goes back to its pool";

    CardScript* second = nullptr;
    for (const auto& c : game->cards)
        if (!c->done && c.get() != other && c->index != other->index) second = c.get();
    ASSERT_NE(second, nullptr);
    TapCard(other);
    TapCard(second);
    PressBack();
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(2);
    PressBack();
    world->StepSeconds(1.2);
    EXPECT_TRUE(MemoryGameManager::clickedCards.empty()) << "the look was judged";
    EXPECT_FALSE(other->turned);
    EXPECT_FALSE(second->turned);

    for (int hint = 0; hint < 2; ++hint) {
        SCOPED_TRACE(hint);
        TapHint();
        EXPECT_EQ(GlobalVariables::state.progress.coins, 100 - 10 * (hint + 1));
        ASSERT_EQ(game->hintCards.size(), 2u);
        CardScript* first = game->hintCards[0].get();
        CardScript* partner = game->hintCards[1].get();
        world->StepSeconds(2.6);  // the price pop-up has gone
        TapCard(first);
        TapCard(partner);
        world->StepSeconds(CardScript::kCheckSeconds + 0.05);
        EXPECT_TRUE(first->done && partner->done);
    }
    for (const auto& card : game->cards) {
        if (card->done) continue;
        TapCard(card.get());
        TapCard(game->PartnerOf(*card));
        world->StepSeconds(CardScript::kCheckSeconds + 0.05);
    }
    EXPECT_EQ(MemoryGameManager::hits, game->numberOfPairs);
    world->StepSeconds(4);
    EXPECT_TRUE(play->gameOverCalled());
}

}  // namespace
