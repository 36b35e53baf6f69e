// The mosaic game on the level scene as the game builds it, played with scripted pointer input
// on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/state/MenuManager.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/MiniGameFixture.h"

using game::GameplayManager;
using game::MosaicGameManager;
using game::MosaicPartScript;
using namespace play_tests;

namespace {

class MosaicGameTest : public MiniGameFixture {
protected:
    // The level in Mosaic, laid out; with `play` past the curtain and the shuffle, tiles at rest.
    void StartMosaic(int difficulty, bool untilPlaying = true, uint64_t seed = 7, int mixNumber = 14,
                     engine::Vector2 screen = {1920, 1080}) {
        SetDifficulty(difficulty);
        StartLevelScene(GameplayManager::kMosaic, seed, static_cast<int>(screen.x), static_cast<int>(screen.y));
        game = game::LevelControler::Instance()->mosaicGamePanelHolder->GetComponent<MosaicGameManager>();
        ASSERT_NE(game, nullptr);
        game->mixNumber = mixNumber;
        world->StepSeconds(0.1);
        if (!untilPlaying) return;
        world->StepSeconds(GameplayManager::kCurtainSeconds);
        for (int i = 0; i < 600 && !MosaicGameManager::gameStarted; ++i) world->Step();
        ASSERT_TRUE(MosaicGameManager::gameStarted);
        Settle();
    }

    // Steps until no tile is on its way to a slot.
    void Settle() {
        for (int i = 0; i < 600; ++i) {
            bool moving = false;
            for (const auto& p : game->mosaicParts) moving = moving || p->returningToStartPosition;
            if (!moving) return;
            world->Step();
        }
        ADD_FAILURE() << "tiles still gliding";
    }

    std::vector<int> Arrangement() const {
        std::vector<int> out;
        for (const auto& p : game->mosaicParts) out.push_back(p->currentPositionIndex);
        return out;
    }

    // Two tiles not in their home slots, or the first two.
    std::pair<MosaicPartScript*, MosaicPartScript*> TwoTiles() const {
        std::vector<MosaicPartScript*> misplaced;
        for (const auto& p : game->mosaicParts)
            if (!p->InPlace()) misplaced.push_back(p.get());
        return {misplaced.at(0), misplaced.at(1)};
    }

    engine::Vector2 At(const MosaicPartScript* tile) const { return ScreenOf(tile->gameObject()); }

    // As a player solves it: tap a misplaced tile, then the tile in its home slot, until the
    // picture is whole.
    void SolveByTaps() {
        int taps = 0;
        while (MosaicGameManager::gameStarted) {
            ASSERT_LT(++taps, 40);
            MosaicPartScript* misplaced = nullptr;
            for (const auto& p : game->mosaicParts)
                if (!p->InPlace()) {
                    misplaced = p.get();
                    break;
                }
            ASSERT_NE(misplaced, nullptr);
            MosaicPartScript* occupant = nullptr;
            for (const auto& p : game->mosaicParts)
                if (p->currentPositionIndex == misplaced->originalPositionIndex) occupant = p.get();
            Tap(At(misplaced));
            Tap(At(occupant));
            ASSERT_TRUE(misplaced->InPlace());
            Settle();
            for (int i = 0; i < 120 && MosaicGameManager::gameStarted && game->CheckIfAllElementsAreSet(); ++i)
                world->Step();
        }
    }

    // Where slot k of this puzzle lies in the panel.
    engine::Vector3 SlotPosition(int k) const {
        const auto s = MosaicGameManager::SlotOf(static_cast<int>(game->mosaicParts.size()), k);
        return {s.x * game->partSizeX, s.y * game->partSizeY + game->yOffset, 0};
    }

    static void ExpectAt(const MosaicPartScript* tile, engine::Vector3 where) {
        EXPECT_NEAR(tile->transform()->localPosition().x, where.x, 0.01f) << tile->gameObject()->name();
        EXPECT_NEAR(tile->transform()->localPosition().y, where.y, 0.01f) << tile->gameObject()->name();
    }

    static bool Marked(const MosaicPartScript* tile) { return tile->selectionMarker()->activeSelf(); }

    MosaicGameManager* game = nullptr;
};

struct LayoutCase {
    int difficulty, tiles, coins;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", " << c.tiles << " tiles, " << c.coins << " coins";
}

class MosaicLayoutTest : public MosaicGameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MosaicLayoutTest, LaysOutItsTilesInThreeRowsAndPublishesItselfAtTheEnd) {
    const LayoutCase c = GetParam();
    SetDifficulty(c.difficulty);
    StartLevelScene(GameplayManager::kMosaic);
    // Not at creation: at the end of the layout.
    EXPECT_EQ(MosaicGameManager::mosaicGameManager.get(), nullptr);
    game = game::LevelControler::Instance()->mosaicGamePanelHolder->GetComponent<MosaicGameManager>();
    world->StepSeconds(0.1);
    EXPECT_EQ(MosaicGameManager::mosaicGameManager.get(), game);
    ASSERT_EQ(game->mosaicParts.size(), static_cast<size_t>(c.tiles));
    EXPECT_EQ(MosaicGameManager::TilesFor(c.difficulty), c.tiles);
    EXPECT_EQ(MosaicGameManager::CoinsFor(c.tiles), c.coins);
    EXPECT_FALSE(MosaicGameManager::gameStarted);
    EXPECT_TRUE(game->CheckIfAllElementsAreSet());
    EXPECT_FALSE(MosaicGameManager::HintPossible());

    // The rendered picture, square, keeps its proportions on the tiles.
    EXPECT_NEAR(game->partSizeY / game->partSizeX, MosaicGameManager::kWindowHeight / MosaicGameManager::kWindowWidth, 1e-3);
    const auto* camera = play->textureRenderCamera->GetComponent<engine::Camera>();
    int rows[3] = {0, 0, 0};
    for (int k = 0; k < c.tiles; ++k) {
        const MosaicPartScript* tile = game->mosaicParts[k].get();
        EXPECT_EQ(tile->originalPositionIndex, k);
        ExpectAt(tile, SlotPosition(k));
        ++rows[1 - static_cast<int>(MosaicGameManager::SlotOf(c.tiles, k).y)];
        EXPECT_EQ(tile->pictureImage()->texture().get(), static_cast<const engine::Texture*>(camera->targetTexture().get()));
        // Neighbours in a row show neighbouring parts of the picture.
        if (k > 0 && MosaicGameManager::SlotOf(c.tiles, k).y == MosaicGameManager::SlotOf(c.tiles, k - 1).y) {
            EXPECT_NEAR(tile->pictureImage()->uvRect().x - game->mosaicParts[k - 1]->pictureImage()->uvRect().x,
                        MosaicGameManager::kWindowWidth, 1e-4);
        }
    }
    EXPECT_EQ(rows[0] + rows[2], c.tiles - rows[1]);
    EXPECT_EQ(rows[1], rows[0] + 1);
    EXPECT_EQ(rows[0], rows[2]);
    // The 7 and 10 layouts show the windows of their tables.
    if (c.tiles == 7) {
        EXPECT_NEAR(game->mosaicParts[2]->pictureImage()->uvRect().x, 0.2f, 1e-4);
        EXPECT_NEAR(game->mosaicParts[0]->pictureImage()->uvRect().y, 0.553f, 1e-4);
    }
    if (c.tiles == 10) {
        EXPECT_NEAR(game->mosaicParts[3]->pictureImage()->uvRect().x, 0.2f, 1e-4);
        EXPECT_NEAR(game->mosaicParts[9]->pictureImage()->uvRect().x, 0.7f, 1e-4);
        EXPECT_NEAR(game->mosaicParts[9]->pictureImage()->uvRect().y, 0.247f, 1e-4);
    }
    // The slots beyond this puzzle are not shown.
    for (int k = c.tiles; k < game->mosaicPartsHolder->childCount(); ++k)
        EXPECT_FALSE(game->mosaicPartsHolder->GetChild(k)->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MosaicLayoutTest,
                         ::testing::Values(LayoutCase{0, 7, 5}, LayoutCase{1, 10, 7}, LayoutCase{2, 13, 9}),
                         [](const auto& param) { return "Difficulty" + std::to_string(param.param.difficulty); });

TEST_F(MosaicGameTest, ALongFirstFrameStillSendsTheTilesToTheirLaidOutSlots) {
    // A slow scene start on a desktop: the first frame takes longer than the tiles' own capture.
    SetDifficulty(0);
    StartLevelScene(GameplayManager::kMosaic, 7, 1920, 1080, 0.25);
    game = game::LevelControler::Instance()->mosaicGamePanelHolder->GetComponent<MosaicGameManager>();
    world->StepSeconds(0.2);
    ASSERT_EQ(game->mosaicParts.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        const engine::Vector3 slot = SlotPosition(k);
        EXPECT_NEAR(game->mosaicParts[k]->startPosition.x, slot.x, 0.01f) << k;
        EXPECT_NEAR(game->mosaicParts[k]->startPosition.y, slot.y, 0.01f) << k;
    }
}

TEST_F(MosaicGameTest, TheShuffleNeverLeavesThePuzzleSolvedAndRepeatsForASeed) {
    // No swaps at all, then two swaps that may undo each other: the play never opens solved.
    StartMosaic(0, true, 3, 0);
    EXPECT_FALSE(game->CheckIfAllElementsAreSet());
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        StartMosaic(0, true, seed, 2);
        EXPECT_FALSE(game->CheckIfAllElementsAreSet()) << seed;
    }
    // Misplaced tiles turn grey, tiles at home white.
    for (const auto& p : game->mosaicParts)
        EXPECT_EQ(p->tintImage()->color().r, p->InPlace() ? 1.0f : 0.7f) << p->gameObject()->name();

    StartMosaic(2, true, 11);
    const std::vector<int> first = Arrangement();
    StartMosaic(2, true, 11);
    EXPECT_EQ(Arrangement(), first);
    StartMosaic(2, true, 12);
    EXPECT_NE(Arrangement(), first);
}

TEST_F(MosaicGameTest, TheShuffleGlidesTheTilesOverItsTwoSecondsBeforeThePlayOpens) {
    StartMosaic(1, false);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 0.2);
    EXPECT_FALSE(MosaicGameManager::gameStarted);
    bool gliding = false;
    for (const auto& p : game->mosaicParts) gliding = gliding || p->returningToStartPosition;
    EXPECT_TRUE(gliding);
    world->StepSeconds(MosaicGameManager::kShuffleSeconds);
    EXPECT_TRUE(MosaicGameManager::gameStarted);
}

TEST_F(MosaicGameTest, TwoTapsSwapTwoTilesAndATapOnTheSelectedTileDropsIt) {
    StartMosaic(1);
    auto [a, b] = TwoTiles();
    const int slotA = a->currentPositionIndex, slotB = b->currentPositionIndex;

    Tap(At(a));
    EXPECT_EQ(game->selectedPart.get(), a);
    EXPECT_TRUE(Marked(a));
    Tap(At(a));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    EXPECT_FALSE(Marked(a));
    EXPECT_EQ(a->currentPositionIndex, slotA);

    Tap(At(a));
    Tap(At(b));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    EXPECT_FALSE(Marked(a));
    EXPECT_EQ(a->currentPositionIndex, slotB);
    EXPECT_EQ(b->currentPositionIndex, slotA);
    Settle();
    ExpectAt(a, SlotPosition(slotB));
    ExpectAt(b, SlotPosition(slotA));
    // Each shows on arrival whether it is home.
    for (const MosaicPartScript* t : {a, b})
        EXPECT_EQ(t->tintImage()->color().r, t->InPlace() ? 1.0f : 0.7f);
}

TEST_F(MosaicGameTest, ADraggedTileSwapsWithTheTileItTouches) {
    StartMosaic(1);
    auto [a, b] = TwoTiles();
    const int slotA = a->currentPositionIndex, slotB = b->currentPositionIndex;
    const engine::Vector2 from = At(a), to = At(b);

    world->input().PointerDown(from);
    world->StepSeconds(MosaicPartScript::kTapSeconds + 0.05);
    EXPECT_TRUE(a->isHoldingItem);
    EXPECT_FALSE(a->isTap);
    // The finger moves over the other tile; the swap comes on contact, the finger still down.
    for (int i = 1; i <= 40 && a->isHoldingItem; ++i) {
        const float t = static_cast<float>(i) / 40;
        world->input().PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        world->Step();
    }
    EXPECT_FALSE(a->isHoldingItem);
    EXPECT_EQ(a->currentPositionIndex, slotB);
    EXPECT_EQ(b->currentPositionIndex, slotA);
    world->input().PointerUp();
    world->Step();
    Settle();
    ExpectAt(a, SlotPosition(slotB));
    ExpectAt(b, SlotPosition(slotA));
}

TEST_F(MosaicGameTest, ALongPressIsNoTapAndADragWaitsWhileATileIsSelected) {
    StartMosaic(1);
    auto [a, b] = TwoTiles();
    const int slotA = a->currentPositionIndex;
    // Held past 0.3 s where it was: no tap, the tile stays in its slot.
    world->input().PointerDown(At(a));
    world->StepSeconds(0.4);
    world->input().PointerUp();
    world->Step();
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    Settle();
    ExpectAt(a, SlotPosition(slotA));

    // Released quickly but far from the press: no tap either.
    world->input().PointerDown(At(a));
    world->Step();
    world->input().PointerMove({At(a).x + 60, At(a).y});
    world->Step();
    world->input().PointerUp();
    world->Step();
    EXPECT_EQ(game->selectedPart.get(), nullptr);

    // With b selected, a held and moved does not follow the finger.
    Tap(At(b));
    ASSERT_EQ(game->selectedPart.get(), b);
    const engine::Vector3 before = a->transform()->position();
    world->input().PointerDown(At(a));
    world->StepSeconds(0.4);
    world->input().PointerMove({At(a).x + 150, At(a).y + 80});
    world->StepSeconds(0.3);
    EXPECT_NEAR(a->transform()->position().x, before.x, 0.01f);
    EXPECT_NEAR(a->transform()->position().y, before.y, 0.01f);
    world->input().PointerUp();
    world->Step();
}

TEST_F(MosaicGameTest, ASwapThatEndsASelectionHidesItsMarker) {
    StartMosaic(1);
    auto [a, b] = TwoTiles();
    Tap(At(a));
    ASSERT_TRUE(Marked(a));
    const std::vector<int> before = Arrangement();
    Tap(At(b));
    ASSERT_NE(Arrangement(), before) << "the second tap swapped the two";
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    EXPECT_FALSE(Marked(a));
}

TEST_F(MosaicGameTest, TilesTakeNoPressesBeforeTheShuffleEndsNorInThePause) {
    StartMosaic(1, false);
    MosaicPartScript* a = game->mosaicParts[0].get();
    Tap(At(a));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 1);
    Tap(At(a));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    for (int i = 0; i < 600 && !MosaicGameManager::gameStarted; ++i) world->Step();
    Settle();
    auto [b, c] = TwoTiles();
    play->gamePaused = true;
    Tap(At(b));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    EXPECT_FALSE(b->isHoldingItem);
    play->gamePaused = false;
    // Switched off, as the tutorial does with the tiles it does not use.
    b->SetEnabled(false);
    Tap(At(b));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
    b->SetEnabled(true);
    Tap(At(b));
    EXPECT_EQ(game->selectedPart.get(), b);
}

TEST_F(MosaicGameTest, EveryHintPutsOneTileHomeUntilThePictureIsWholeThenTheFinishScoresAndPays) {
    StartMosaic(0);
    EXPECT_TRUE(MosaicGameManager::HintPossible());
    play->score = 999;
    play->coinsCollected = 77;
    int hints = 0;
    while (!game->CheckIfAllElementsAreSet()) {
        ASSERT_LT(++hints, 20);
        MosaicPartScript* first = nullptr;
        for (const auto& p : game->mosaicParts)
            if (!p->InPlace()) {
                first = p.get();
                break;
            }
        const std::vector<int> before = Arrangement();
        TapHint();
        const std::vector<int> after = Arrangement();
        int moved = 0;
        for (size_t i = 0; i < before.size(); ++i) moved += before[i] != after[i];
        EXPECT_EQ(moved, 2) << "hint " << hints;
        EXPECT_TRUE(first->InPlace()) << "hint " << hints;
        if (!game->CheckIfAllElementsAreSet()) Settle();
    }
    // The last tile arrives home: the score is set at once, the coins 0.8 s later, the game over
    // 3.3 s after the arrival.
    for (int i = 0; i < 600 && MosaicGameManager::gameStarted; ++i) world->Step();
    EXPECT_FALSE(MosaicGameManager::gameStarted);
    EXPECT_FALSE(GameplayManager::gameStarted);
    EXPECT_EQ(play->score, 7 * 250 * 3);
    EXPECT_EQ(play->coinsCollected, 77);
    EXPECT_FALSE(MosaicGameManager::HintPossible());
    world->StepSeconds(0.85);
    EXPECT_EQ(play->coinsCollected, 5);
    // The board departs; the whole picture stays on the screen until the results come.
    world->StepSeconds(0.6);
    auto* panel = game->gameObject();
    EXPECT_EQ(panel->Find("Board")->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_TRUE(game->mosaicParts[0]->gameObject()->activeInHierarchy());
    EXPECT_EQ(game->mosaicParts[0]->animator(), nullptr);
    EXPECT_FALSE(play->gamePaused);
    world->StepSeconds(1.9);
    EXPECT_TRUE(play->gamePaused);  // the play's game over has run
    // Solved, the puzzle takes no more presses.
    Tap(At(game->mosaicParts[0].get()));
    EXPECT_EQ(game->selectedPart.get(), nullptr);
}

// The puzzle mid-play under the build folder, for a person to judge: a tile selected in the
// small puzzle, one being dragged in the large one.
TEST_F(MosaicGameTest, PuzzleRendersMidPlay) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    for (int difficulty : {0, 2}) {
        StartMosaic(difficulty);
        TapHint();
        Settle();
        auto [a, b] = TwoTiles();
        if (difficulty == 0) {
            Tap(At(a));
        } else {
            world->input().PointerDown(At(b));
            world->StepSeconds(0.4);
            world->input().PointerMove({At(b).x + 40, At(b).y - 70});
            world->StepSeconds(0.2);
        }
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((screens / ("mosaic-game-" + std::to_string(difficulty) + ".png")).string()));
        SCOPED_TRACE(difficulty);
        std::vector<const engine::GameObject*> tiles;
        for (const auto& p : game->mosaicParts) tiles.push_back(p->gameObject());
        ExpectOnScreenAndClearOfTheButtons(tiles, {1920, 1080});
        if (difficulty == 0) {
            EXPECT_TRUE(a->selectionMarker() && a->selectionMarker()->activeInHierarchy()) << "the tapped tile is marked";
        }
        world->input().PointerUp();
        world->Step();
    }
    // The whole picture after the last tile, its board gone.
    while (!game->CheckIfAllElementsAreSet()) {
        Settle();
        TapHint();
    }
    world->StepSeconds(2.0);
    renderer->RenderFrame(world->engine());
    EXPECT_TRUE(renderer->SavePng((screens / "mosaic-game-finished.png").string()));
}

// A whole play by taps alone, as a player solves it: tap a misplaced tile, then the tile in its
// home slot. On a small phone screen and on a narrow tablet, so the canvas's scale and width
// play their part.
TEST_F(MosaicGameTest, APlayerSolvesThePuzzleByTapsToTheGameOver) {
    for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{1024, 768}}) {
        StartMosaic(2, true, 5, 14, screen);
        // The puzzle fits the screen with room for the buttons at its sides.
        const float columns = 5;
        EXPECT_LE(columns * game->partSizeX, static_cast<float>(screen.x) / screen.y * 1080 - 2 * 260 + 0.5f);
        SolveByTaps();
        EXPECT_EQ(play->score, 13 * 250 * 3);
        world->StepSeconds(3.4);
        EXPECT_EQ(play->coinsCollected, 9);
        EXPECT_TRUE(play->gamePaused);
    }
}

// The player pauses while the tiles are being shuffled: the shuffle waits under the pause and
// goes on after it, then the tiles and two hints answer, and taps solve the picture.
TEST_F(MosaicGameTest, APauseDuringTheShuffleLeavesThePlayToBeSolvedWithTwoHints) {
    game::GlobalVariables::state.progress.coins = 100;
    game::GlobalVariables::state.configuration.hintCost = 10;
    StartMosaic(0, false, 7, 14);
    world->StepSeconds(GameplayManager::kCurtainSeconds);
    for (int i = 0; i < 600 && !GameplayManager::gameStarted; ++i) world->Step();
    world->StepSeconds(0.6);
    ASSERT_FALSE(MosaicGameManager::gameStarted) << "still shuffling";
    PressBack();
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(4);
    PressBack();
    ASSERT_FALSE(play->gamePaused);
    for (int i = 0; i < 600 && !MosaicGameManager::gameStarted; ++i) world->Step();
    ASSERT_TRUE(MosaicGameManager::gameStarted) << "the shuffle came to its end";
    EXPECT_FALSE(game->CheckIfAllElementsAreSet());
    Settle();

    for (int hint = 0; hint < 2; ++hint) {
        SCOPED_TRACE(hint);
        int home = 0;
        for (const auto& p : game->mosaicParts) home += p->InPlace();
        TapHint();
        Settle();
        int after = 0;
        for (const auto& p : game->mosaicParts) after += p->InPlace();
        EXPECT_EQ(game::GlobalVariables::state.progress.coins, 100 - 10 * (hint + 1));
        EXPECT_GT(after, home) << "the hint put a tile home";
        world->StepSeconds(0.5);
    }
    SolveByTaps();
    EXPECT_FALSE(MosaicGameManager::gameStarted);
    world->StepSeconds(3.4);
    EXPECT_TRUE(play->gameOverCalled());
}

// With its tutorial due the play waits for the tutorial: the back key pauses nothing until the
// tutorial hands the play back.
TEST_F(MosaicGameTest, WithItsTutorialDueThePlayTakesNoPauseUntilHandedBack) {
    game::GlobalVariables::state.tutorials.tutorialCompletedMosaicGame = false;
    StartMosaic(0, false);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 0.5);
    PressBack();
    EXPECT_FALSE(play->gamePaused);
    EXPECT_FALSE(GameplayManager::gameStarted);
    for (int i = 0; i < 600 && !MosaicGameManager::gameStarted; ++i) world->Step();
    ASSERT_TRUE(play->tutorialObject);
    engine::GameObject* ok =
        play->tutorialObject->gameObject()->Find("TutorialHolder/CharacterPopUpHolder/NoButtonHolder/Button");
    world->StepSeconds(0.5);
    ASSERT_TRUE(ok && ok->activeInHierarchy());
    PressBack();
    EXPECT_FALSE(play->gamePaused) << "the tutorial is up";
    Tap(ScreenOf(ok));
    EXPECT_TRUE(GameplayManager::gameStarted);
    // The pause is a pop-up too: it comes once the tutorial's has closed.
    world->StepSeconds(game::MenuManager::kPopUpTime + 0.1);
    PressBack();
    EXPECT_TRUE(play->gamePaused);
}

// The Amazon edition's hint is free and recharges after each use: 6 s, then 10 s, then 15 s. In
// Mosaic the first recharge runs from the start of the play, so the first hint taken waits the
// second, longer one.
TEST_F(MosaicGameTest, OnAmazonTheRechargeRunsFromTheStartSoTheFirstHintWaitsTheLongerOne) {
    game::GlobalVariables::state.platform.isAmazon = true;
    StartMosaic(0);
    game::LevelControler* r = game::LevelControler::Instance();
    const auto now = [&] { return static_cast<float>(world->engine().time().time); };
    const float charged = play->hintFillStartTime + 6;
    ASSERT_LT(now(), charged - 1);
    const float fill = r->hintProgressImage->fillAmount();
    world->StepSeconds(charged - now() - 1);
    EXPECT_GT(r->hintProgressImage->fillAmount(), fill) << "the start's recharge fills the bar";
    world->StepSeconds(1.2);
    EXPECT_FLOAT_EQ(r->hintProgressImage->fillAmount(), 1);

    const std::vector<int> before = Arrangement();
    TapHint();
    EXPECT_NE(Arrangement(), before) << "the hint puts a tile home";
    EXPECT_FALSE(r->hintButton->enabled());
    const float next = play->hintFillStartTime + 10;
    world->StepSeconds(next - now() - 0.2);
    EXPECT_FALSE(r->hintButton->enabled());
    world->StepSeconds(0.4);
    EXPECT_TRUE(r->hintButton->enabled());
}

}  // namespace
