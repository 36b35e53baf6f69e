// Every hidden-object mode played to its end through scripted taps on the real level scene;
// Time attack also to its clock running out.
#include <gtest/gtest.h>

#include "game/play/FlashLightControler.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using game::ObjectProperties;
using namespace play_tests;

namespace {

class ModesToTheEndTest : public LevelPlayFixture {
protected:
    engine::GameObject* TapCollider(const ObjectProperties* o) {
        return play->gameMode == GameplayManager::kPictureParts ? o->gameObject()->FindDeep("ScenePartImage")
                                                                : ColliderObject(o);
    }

    // Taps each offered object in turn until nothing is on offer; an object no tap can reach
    // (under the bar, off screen) is found straight. Returns the taps made.
    int PlayToTheEnd() {
        int taps = 0;
        for (int guard = 0; guard < 200 && !play->currentHiddenObjects.empty(); ++guard) {
            world->StepSeconds(0.4);
            const ObjectProperties* target = nullptr;
            std::optional<engine::Vector2> at;
            for (const auto& o : play->currentHiddenObjects)
                if (o && (at = TapPointFor(o.get()))) {
                    target = o.get();
                    break;
                }
            if (target) {
                // Night Mode: the light is brought over the object first, as the player's finger does.
                if (play->gameMode == GameplayManager::kNightMode) {
                    auto* light = game::FlashLightControler::Of(play->flashLightHolder.get());
                    if (light) light->objectsInsideFlashlight.push_back(const_cast<ObjectProperties*>(target));
                }
                Press(*at);
                ++taps;
                EXPECT_FALSE(Offered(target)) << target->objectName;
            } else {
                play->ElementHitFunction(TapCollider(play->currentHiddenObjects[0].get())->transform());
            }
        }
        return taps;
    }
};

TEST_F(ModesToTheEndTest, EachHiddenObjectModeIsPlayedByTapsToItsResults) {
    for (int mode = 0; mode <= GameplayManager::kFindTheDifference; ++mode) {
        if (mode == GameplayManager::kTimeAttack) continue;  // below
        SCOPED_TRACE(mode);
        StartPlay(mode);
        const int objects = static_cast<int>(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size());
        const int taps = PlayToTheEnd();
        EXPECT_TRUE(play->currentHiddenObjects.empty());
        EXPECT_TRUE(play->gameOverCalled());
        EXPECT_GE(play->score, objects * GV::basicPointsValue);
        if (mode != GameplayManager::kPictureParts) {
            EXPECT_GE(taps, 2);
        }
        world->StepSeconds(1.2);
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }
}

TEST_F(ModesToTheEndTest, TimeAttackEndsWhenItsClockRunsOut) {
    GV::timeAttackModeTime = 12;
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
