// Picture Parts on the real level scene: the cut-outs lie on the interface canvas over the
// picture, and taps, hit pop-ups and hint markers meet them where the player sees them.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using game::ObjectProperties;
using namespace play_tests;

namespace {

class PicturePartsTest : public LevelPlayFixture {
protected:
    // The screen rectangle a piece covers.
    engine::Rect ScreenRectOf(const ObjectProperties* piece) {
        engine::GameObject* image = TapColliderOf(piece);
        auto* rect = dynamic_cast<engine::RectTransform*>(image->transform());
        const auto c = rect->GetWorldCorners();
        const engine::Vector2 a = rect->canvas()->WorldToScreenPoint(c[0]), b = rect->canvas()->WorldToScreenPoint(c[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    engine::Vector2 MarkerOnScreen() { return ScreenOf(registry().hintHolder.get()); }

    bool MarkerActive() {
        return registry().hintHolder->GetChild(0)->GetComponent<engine::Animator>()->IsInState("HintActive");
    }
};

TEST_F(PicturePartsTest, EveryPieceIsFoundByATapWhereItShows) {
    StartPlay(GameplayManager::kPictureParts);
    const size_t pieces = play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size();
    ASSERT_GE(pieces, 6u);
    // A tap beside every piece is a miss and scores nothing.
    const auto empty = EmptySpot();
    ASSERT_TRUE(empty);
    Press(*empty);
    EXPECT_EQ(play->score, 0);
    EXPECT_TRUE(registry().missGraphicsPool[0]->activeSelf()) << "a miss";
    size_t finds = 0;
    while (!play->currentHiddenObjects.empty() && finds < pieces) {
        world->StepSeconds(0.5);
        const ObjectProperties* piece = play->currentHiddenObjects[0].get();
        const auto at = TapPointFor(piece);
        ASSERT_TRUE(at) << piece->objectName;
        EXPECT_TRUE(ScreenRectOf(piece).Contains(*at));
        Press(*at);
        ASSERT_FALSE(Offered(piece)) << piece->objectName;
        ++finds;
    }
    EXPECT_EQ(finds, pieces);
    EXPECT_TRUE(play->gameOverCalled());
    EXPECT_GE(play->score, static_cast<int>(pieces) * GV::state.configuration.basicPointsValue);
}

TEST_F(PicturePartsTest, TheHitPopUpShowsOverTheFoundPiece) {
    StartPlay(GameplayManager::kPictureParts);
    const ObjectProperties* piece = play->currentHiddenObjects[0].get();
    const engine::Rect area = ScreenRectOf(piece);
    ASSERT_TRUE(TapObject(piece));
    engine::GameObject* popUp = registry().hitGraphicsPool[0].get();
    ASSERT_TRUE(popUp->activeSelf());
    const engine::Vector2 at = ScreenOf(popUp);
    EXPECT_NEAR(at.x, area.x + area.width / 2, 1);
    EXPECT_NEAR(at.y, area.y + area.height / 2, 1);
}

// Each hint takes its price and marks a piece on offer on the screen; once that piece is found
// the next hint is given too.
TEST_F(PicturePartsTest, TwoHintsEachMarkAPieceOnOffer) {
    StartPlay(GameplayManager::kPictureParts);
    GV::state.progress.coins = 25;
    for (int hint = 0; hint < 2; ++hint) {
        SCOPED_TRACE(hint);
        world->StepSeconds(0.5);
        const int coins = GV::state.progress.coins;
        TapHint();
        EXPECT_EQ(GV::state.progress.coins, coins - GV::state.configuration.hintCost);
        const ObjectProperties* hinted = play->hintedGameObject.get();
        ASSERT_TRUE(hinted && Offered(hinted));
        EXPECT_TRUE(MarkerActive());
        const engine::Vector2 marker = MarkerOnScreen();
        EXPECT_TRUE(ScreenRectOf(hinted).Contains(marker)) << marker.x << ", " << marker.y;
        ASSERT_TRUE(TapObject(hinted));
        EXPECT_FALSE(Offered(hinted));
        EXPECT_FALSE(MarkerActive());
    }
    EXPECT_EQ(GV::state.progress.coins, 5);
}

// Each cut-out the bar offers shows on the screen whole, clear of the bar and the other
// controls, whatever its draw gave first.
TEST_F(PicturePartsTest, EveryPieceShowsClearOfTheBarAndTheControls) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        BuildLevel(GameplayManager::kPictureParts, 1, [&] { world->engine().random().Seed(seed); });
        world->StepSeconds(3.5);
        engine::EventSystem* events = engine::EventSystem::current();
        ASSERT_NE(events, nullptr);
        ASSERT_FALSE(play->listOfAllHiddenObjects.empty());
        for (const auto& piece : play->listOfAllHiddenObjects) {
            const engine::Rect area = ScreenRectOf(piece.get());
            int seen = 0;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    const engine::Vector2 p{area.x + area.width * (i + 0.5f) / 10, area.y + area.height * (j + 0.5f) / 10};
                    if (p.x >= 0 && p.y >= 0 && p.x < 1920 && p.y < 1080 && !events->Raycast(p)) ++seen;
                }
            EXPECT_GE(seen, 90) << piece->objectName;
        }
    }
}

}  // namespace
