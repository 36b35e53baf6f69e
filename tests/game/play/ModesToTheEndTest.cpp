// Every hidden-object mode played to its end through taps on the real level scene, as a new
// player plays it: taps where the objects show, the hint button, the back key; Time attack also
// to its clock running out.
#include <gtest/gtest.h>

#include "game/play/FlashLightControler.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using game::ObjectProperties;
using namespace play_tests;

namespace {

class ModesToTheEndTest : public LevelPlayFixture {
protected:
    void Configure() override {
        LevelPlayFixture::Configure();
        GV::state.progress.coins = 1000;
    }

    bool Night() const { return play->gameMode == GameplayManager::kNightMode; }

    // A tap on the hinted object, after the hint button; in Night Mode the hint also brings the
    // light over it (no mouse moves the light). False when nothing could be tapped.
    bool FindHinted() {
        const int coins = GV::state.progress.coins;
        TapHint();
        EXPECT_LT(GV::state.progress.coins, coins) << "the hint takes its price";
        world->StepSeconds(1.5);
        const ObjectProperties* target = play->hintedGameObject.get();
        if (!target || !Offered(target)) return false;
        const auto at = TapPointFor(target);
        EXPECT_TRUE(at) << target->objectName << " is on offer but shows nowhere";
        if (!at) return false;
        Press(*at);
        EXPECT_FALSE(Offered(target)) << target->objectName;
        return true;
    }

    // A tap on the first offered object that shows.
    bool FindOne() {
        if (Night()) return FindHinted();
        if (const ObjectProperties* target = TapFirstShowing()) {
            EXPECT_FALSE(Offered(target)) << target->objectName;
            return true;
        }
        ADD_FAILURE() << "no object on offer shows where a tap reaches it";
        return false;
    }

    // Finds until nothing is on offer; returns the finds. Every object on offer shows at the
    // start, so none is skipped or found another way.
    int PlayToTheEnd() {
        int finds = 0;
        for (int guard = 0; guard < 60 && !play->currentHiddenObjects.empty(); ++guard) {
            world->StepSeconds(0.4);
            if (!FindOne()) break;
            ++finds;
        }
        return finds;
    }

    bool AnyHitPopUpShows() {
        for (const auto& p : registry().hitGraphicsPool)
            if (p && p->activeSelf()) return true;
        return false;
    }
};

TEST_F(ModesToTheEndTest, EachHiddenObjectModeIsPlayedByTapsToItsResults) {
    for (int mode = 0; mode <= GameplayManager::kFindTheDifference; ++mode) {
        if (mode == GameplayManager::kTimeAttack) continue;  // below
        SCOPED_TRACE(mode);
        StartPlay(mode);
        const int objects = static_cast<int>(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size());
        const int finds = PlayToTheEnd();
        EXPECT_EQ(finds, objects);
        EXPECT_TRUE(play->currentHiddenObjects.empty());
        EXPECT_TRUE(play->gameOverCalled());
        EXPECT_GE(play->score, objects * GV::state.configuration.basicPointsValue);
        world->StepSeconds(1.2);
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }
}

// What a new player does in every mode: a find whose pop-up a pause interrupts, two hints, each
// followed by a tap on what it points at, and the rest by taps; no play is left stuck.
TEST_F(ModesToTheEndTest, EveryModeTakesTwoHintsAndAPauseInAPopUpAndStillEnds) {
    for (int mode = 0; mode <= GameplayManager::kFindTheDifference; ++mode) {
        SCOPED_TRACE(mode);
        StartPlay(mode);
        ASSERT_TRUE(FindOne());
        world->StepSeconds(0.2);
        ASSERT_TRUE(AnyHitPopUpShows());
        PressBack();
        ASSERT_TRUE(play->gamePaused);
        world->StepSeconds(3);
        PressBack();
        ASSERT_FALSE(play->gamePaused);
        world->StepSeconds(1.5);
        EXPECT_FALSE(AnyHitPopUpShows()) << "the pop-up ends and goes back to its pool";
        for (int hint = 0; hint < 2 && !play->currentHiddenObjects.empty(); ++hint) {
            SCOPED_TRACE(hint);
            EXPECT_TRUE(FindHinted());
            world->StepSeconds(0.4);
        }
        PlayToTheEnd();
        EXPECT_TRUE(play->gameOverCalled());
        world->StepSeconds(1.2);
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }
}

TEST_F(ModesToTheEndTest, TimeAttackEndsWhenItsClockRunsOut) {
    GV::state.configuration.timeAttackModeTime = 12;
    StartPlay(GameplayManager::kTimeAttack);
    int finds = 0;
    for (int i = 0; i < 3; ++i) {
        world->StepSeconds(0.5);
        if (const ObjectProperties* o = FirstTappable()) {
            ASSERT_TRUE(TapObject(o));
            ++finds;
        }
    }
    EXPECT_EQ(play->score > 0, finds > 0);
    EXPECT_FALSE(play->gameOverCalled());
    EXPECT_FALSE(play->currentHiddenObjects.empty());
    world->StepSeconds(12);
    EXPECT_TRUE(play->gameOverCalled()) << "the clock ends the play";
    EXPECT_FALSE(GameplayManager::gameStarted);
    world->StepSeconds(1.2);
    EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
}

}  // namespace
