/*
 * Checks the small components that animations call by method name: they play sounds, park finished
 * objects off screen, hold off level presses, swap the map's scroll bars and keep an animator's
 * state. The sound tests let a real clip fire its event on the first step and count the sources
 * started. Most of the parking and map tests send the message or call the method directly, and the
 * results are read from the parent object or the menu's components. Sound switches and the menu
 * pointer are static, so they are set after the scene is built and before the event fires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/render/RectTransform.h"
#include "game/menu/LevelSelectManager.h"
#include "game/state/AnimationEvents.h"
#include "game/state/AnimatorState.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/SoundManager.h"
#include "tests/game/state/SoundFixture.h"

using game::AnimationEvents;
using game::SoundManager;
using namespace sound_tests;

namespace {

// An animation whose only state calls one event at its first frame.
engine::ControllerRef CallsAtStart(const std::string& event) {
    // The event sits at time 0 of a 0.5 s clip, so a single step is enough to fire it and too
    // short to play the clip to its end.
    return engine::AnimatorController::Build().State("Play", engine::ClipBuilder(0.5f).Event(0, event)).Done();
}

class AnimationEventsTest : public SoundFixture {
protected:
    // An animated object with the event targets in the scene, calling `event` on its first frame.
    engine::GameObject* Animated(engine::Scene& scene, const std::string& event, const char* name = "Animated") {
        engine::GameObject* object = scene.CreateObject(name);
        // The event is delivered by name to the components of the animated object, so the receiver
        // has to sit beside the Animator.
        object->AddComponent<AnimationEvents>();
        object->AddComponent<engine::Animator>(CallsAtStart(event));
        return object;
    }
};

TEST_F(AnimationEventsTest, EachSoundEventPlaysItsEffectThroughTheSoundService) {
    using M = SoundManager;
    // The source is kept as a pointer to member, because each Start builds a new manager and a
    // plain pointer would belong to the old one.
    struct Case {
        const char* event;
        SourceField field;
    };
    const Case cases[] = {
        {"PlayCountDownSound", &M::soundReadyGoCountdown},
        {"PlayLoadingArriveSound", &M::soundLoadingScreenArrive},
        {"PlayLoadingScreenDepartSound", &M::soundLoadingScreenDepart},
        {"PlayLogoEyeSound", &M::soundEyeBlink},
        {"PauseCountDownSound", &M::soundEyeBlink},  // the pause's count borrows the logo's eye
        {"ButtonArriveLevelFinish", &M::buttonArriveLevelFinish},
        {"StarsArriveSound", &M::starsArriveLevelFinish},
        {"CoinsArriveSound", &M::coinsArriveLevelFinish},
    };
    for (const Case& c : cases) {
        // The switch value doubles as the expected number of starts: 1 means one start, 0 means
        // none.
        for (const int sound : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.event << ", sound " << sound);
            Start([&](engine::Scene& scene) { Animated(scene, c.event); });
            // Set between building the scene and the first step, since that step already fires the
            // event.
            SoundManager::soundOn = sound;
            Step();
            engine::AudioSource* own = (manager->*c.field).get();
            EXPECT_EQ(Starts(own), sound);
            EXPECT_EQ(AllStarts(), sound) << "no other sound";
            // With the sound off, a misspelt event would also give zero starts. The missing
            // warning proves that the method was found and chose to stay silent.
            EXPECT_FALSE(world->LogContains(engine::LogLevel::Warning, "no component has the method"));
        }
    }
}

TEST_F(AnimationEventsTest, PlaySoundPlaysTheAnimatedObjectsOwnSourceUnderTheSoundSwitch) {
    for (const int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        engine::AudioSource* own = nullptr;
        Start([&](engine::Scene& scene) {
            engine::GameObject* object = Animated(scene, "PlaySound");
            // The clip is given to a source on the animated object itself, so the start has to
            // come from there and not from one of the manager's effects.
            own = object->AddComponent<engine::AudioSource>();
            own->SetClip(audio.MakeClip("Own", 0.3));
        });
        SoundManager::soundOn = sound;
        Step();
        EXPECT_EQ(Starts(own), sound);
        EXPECT_EQ(AllStarts(), sound);
    }
}

TEST_F(AnimationEventsTest, SoundEventsWithoutASoundServiceDoNothing) {
    // Builds a bare world instead of calling the fixture's Start, so the scene holds only the two
    // animated objects. Even "PlaySound", which has a source of its own, must stay silent, since
    // it too depends on the service.
    world = std::make_unique<testing_support::TestWorld>();
    world->Build([&](engine::Scene& scene) {
        Animated(scene, "PlayCountDownSound", "Countdown");
        engine::GameObject* own = Animated(scene, "PlaySound", "Own");
        own->AddComponent<engine::AudioSource>()->SetClip(audio.MakeClip("Own", 0.3));
    });
    Step();
    EXPECT_EQ(AllStarts(), 0);
}

// A pool of hit pop-ups, each a canvas object whose animated child carries the event targets.
TEST_F(AnimationEventsTest, AHitPopUpsEndEventParksItOffScreenAndFreesItForThePool) {
    std::vector<engine::GameObject*> pool;
    Start([&](engine::Scene& scene) {
        engine::GameObject* canvas = scene.CreateObject<engine::RectTransform>("Canvas");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* popUp = canvas->CreateChild<engine::RectTransform>("HitPopUp" + std::to_string(i));
            // Gives the entries different places, 0, 300 and 600 across and 120 up, so that a
            // parked entry must have changed both its coordinates.
            static_cast<engine::RectTransform*>(popUp->transform())->SetAnchoredPosition({300.0f * i, 120});
            popUp->CreateChild<engine::RectTransform>("Animation")->AddComponent<AnimationEvents>();
            pool.push_back(popUp);
        }
    });
    // Searches as a pool does: an inactive entry is free, the first one wins, and null means that
    // all are in use.
    auto firstFree = [&]() -> engine::GameObject* {
        for (engine::GameObject* p : pool)
            if (!p->activeSelf()) return p;
        return nullptr;
    };
    ASSERT_EQ(firstFree(), nullptr);

    // The message goes to the animated child, but it is the child's parent that is moved and
    // switched off, since the parent is the entry the pool hands out.
    pool[1]->GetChild(0)->SendMessage("MissAndHitEndAnimationTransformPosition");
    EXPECT_FALSE(pool[1]->activeSelf());
    const engine::Vector2 at = static_cast<engine::RectTransform*>(pool[1]->transform())->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, -2200);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_EQ(firstFree(), pool[1]);
    EXPECT_TRUE(pool[0]->activeSelf());
    EXPECT_TRUE(pool[2]->activeSelf());

    // Entries 0 and 1 are now both free, and the lower index is found first, although entry 1 was
    // freed earlier.
    pool[0]->GetChild(0)->SendMessage("MissAndHitEndAnimationTransformPosition");
    EXPECT_EQ(firstFree(), pool[0]) << "the pool hands out its first inactive entry";
}

TEST_F(AnimationEventsTest, TheHitPopUpsEndEventFiredByItsAnimationSwitchesItOff) {
    engine::GameObject* popUp = nullptr;
    Start([&](engine::Scene& scene) {
        popUp = scene.CreateObject<engine::RectTransform>("Canvas")->CreateChild<engine::RectTransform>("HitPopUp");
        engine::GameObject* animated = popUp->CreateChild<engine::RectTransform>("Animation");
        animated->AddComponent<AnimationEvents>();
        animated->AddComponent<engine::Animator>(engine::AnimatorController::Build()
                                                     .State("Hit", engine::ClipBuilder(0.6f).Event(0.6f,
                                                         "MissAndHitEndAnimationTransformPosition"))
                                                     .Done());
    });
    // At 0.5 s the event is not due yet; the next 0.2 s makes 0.7 s and passes it.
    world->StepSeconds(0.5);
    EXPECT_TRUE(popUp->activeSelf());
    world->StepSeconds(0.2);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(popUp->transform())->anchoredPosition().x, -2200);
}

TEST_F(AnimationEventsTest, TheHintMarkerIsParkedButStaysActive) {
    engine::GameObject* marker = nullptr;
    Start([&](engine::Scene& scene) {
        marker = scene.CreateObject<engine::RectTransform>("Canvas")->CreateChild<engine::RectTransform>("HintHolder");
        static_cast<engine::RectTransform*>(marker->transform())->SetAnchoredPosition({512, -64});
        marker->CreateChild<engine::RectTransform>("Animation")->AddComponent<AnimationEvents>();
    });
    // Goes to the same place as a finished hit pop-up, but the marker is not pooled by its active
    // flag and has to stay switched on.
    marker->GetChild(0)->SendMessage("HintAnimationTransformPosition");
    EXPECT_TRUE(marker->activeSelf());
    const engine::Vector2 at = static_cast<engine::RectTransform*>(marker->transform())->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, -2200);
    EXPECT_FLOAT_EQ(at.y, 0);
}

TEST_F(AnimationEventsTest, ParkingAnObjectWithoutAParentChangesNothing) {
    engine::GameObject* alone = nullptr;
    Start([&](engine::Scene& scene) {
        alone = scene.CreateObject<engine::RectTransform>("Alone");
        alone->AddComponent<AnimationEvents>();
    });
    // The component sits on the root object here, so there is no parent to move. The object must
    // not park itself instead, and the position stays at 0.
    alone->SendMessage("MissAndHitEndAnimationTransformPosition");
    alone->SendMessage("HintAnimationTransformPosition");
    EXPECT_TRUE(alone->activeSelf());
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(alone->transform())->anchoredPosition().x, 0);
}

TEST_F(AnimationEventsTest, TheMapsEventsHoldOffLevelPressesAndSwapTheScrollBars) {
    game::LevelSelectManager* menu = nullptr;
    game::LevelSelectControler* registry = nullptr;
    AnimationEvents* events = nullptr;
    Start([&](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("MainMenu");
        menu = root->AddComponent<game::LevelSelectManager>();
        registry = root->AddComponent<game::LevelSelectControler>();
        registry->worldsScrollBar = root->CreateChild("WorldsScrollBar");
        registry->levelsScrollBar = root->CreateChild("LevelsScrollBar");
        events = root->CreateChild("Map")->AddComponent<AnimationEvents>();
    });
    // The events reach the menu through this static pointer, so it is set by hand to the component
    // built above.
    game::LevelSelectManager::levelSelectManager = menu;
    menu->canSelectLevel = true;

    events->SetCanClickOnLevelFalse();
    EXPECT_FALSE(menu->canSelectLevel);
    events->SetCanClickOnLevelTrue();
    EXPECT_TRUE(menu->canSelectLevel);

    struct Case {
        const char* event;
        bool worlds, levels;
    };
    // The rows run in order on the same two bars, each starting from what the row before left.
    // Calling the same swap twice must leave the same picture, so the events set both bars rather
    // than toggle them.
    const Case cases[] = {
        {"SwapScrollBarsWorldToLevel", false, true},
        {"SwapScrollBarsWorldToLevel", false, true},  // again: stays
        {"SwapScrollBarsLevelToWorld", true, false},
        {"SwapScrollBarsWorldToLevel", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // SendMessage returns whether a receiver was found, so a misspelt event stops the test
        // here instead of failing on the bars.
        ASSERT_TRUE(events->gameObject()->SendMessage(c.event));
        EXPECT_EQ(registry->worldsScrollBar->activeSelf(), c.worlds);
        EXPECT_EQ(registry->levelsScrollBar->activeSelf(), c.levels);
    }
}

TEST_F(AnimationEventsTest, TheMapsEventsOutsideTheMainMenuDoNothing) {
    AnimationEvents* events = nullptr;
    Start([&](engine::Scene& scene) { events = scene.CreateObject("Animated")->AddComponent<AnimationEvents>(); });
    // With no menu to reach, the press switch and the scroll bars do not exist either. The test
    // passes if the four calls return without touching a null pointer.
    game::LevelSelectManager::levelSelectManager = nullptr;
    events->SetCanClickOnLevelFalse();
    events->SetCanClickOnLevelTrue();
    events->SwapScrollBarsWorldToLevel();
    events->SwapScrollBarsLevelToWorld();
    SUCCEED();
}

// ---- AnimatorState.

TEST_F(AnimationEventsTest, AnimatorStateKeepsTheAnimatorsStateOnlyWhenItsFlagIsSet) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        engine::GameObject* object = nullptr;
        engine::Animator* animator = nullptr;
        Start([&](engine::Scene& scene) {
            object = scene.CreateObject("Blinking");
            // The flag is set before the Animator is added, so the component has to look for the
            // Animator later, once the object is complete.
            object->AddComponent<game::AnimatorState>()->keepAnimatorStateOnDisable = keep;
            animator = object->AddComponent<engine::Animator>(engine::AnimatorController::Build()
                                                                  .State("Idle")
                                                                  .State("Blink", engine::ClipBuilder(2))
                                                                  .Done());
        });
        EXPECT_EQ(animator->keepStateOnDisable(), keep);
        animator->Play("Blink");
        // Stops 0.5 s into the 2 s blink, so the state is still "Blink" when the object is
        // switched off.
        world->StepSeconds(0.5);
        object->SetActive(false);
        object->SetActive(true);
        // With the flag the animator carries on in "Blink"; without it, switching the object off
        // and on sends it back to its first state, "Idle".
        EXPECT_EQ(animator->GetCurrentStateName(), keep ? "Blink" : "Idle");
    }
}

TEST_F(AnimationEventsTest, AnimatorStateWithoutAnAnimatorDoesNothing) {
    Start([](engine::Scene& scene) {
        // The flag asks for something that only an Animator could do, and there is none on the
        // object; the step must pass without one.
        scene.CreateObject("Plain")->AddComponent<game::AnimatorState>()->keepAnimatorStateOnDisable = true;
    });
    Step();
    SUCCEED();
}

}  // namespace
