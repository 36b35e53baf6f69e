/*
 * Checks that animators can vanish, appear or change state while events are being sent. Kill
 * events run the Listener's onKill hook in the middle of the animation pass, which must then stop
 * or go on without touching what is gone. The tests also follow the AnimationSystem: Find returns
 * it while its engine has an animator and null once the last one is removed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "tests/engine/animation/AnimatorFixture.h"

using namespace engine;
using animation_tests::AnimatorFixture;
using animation_tests::Listener;
using testing_support::TestWorld;

namespace {

using Calls = std::vector<std::string>;

// Kill falls at 0.1 s and A at 0.15 s of a 0.2 s loop, so a hook that ends playback in Kill must
// also keep A from firing. The scale track makes a still-running animator visible.
ControllerRef Looping() {
    return AnimatorController::Build()
        .State("S", ClipBuilder(0.2f).Loop().ScaleX("", {{0, 1}, {0.2f, 2}}).Event(0.1f, "Kill").Event(0.15f, "A"))
        .Done();
}

class AnimatorLifetimeTest : public AnimatorFixture {};

TEST_F(AnimatorLifetimeTest, RemovingTheAnimatorBetweenFramesIsSafe) {
    Make(Looping());
    world.StepFrames(3);
    EXPECT_NE(AnimationSystem::Find(world.engine()), nullptr);
    world.engine().DestroyImmediate(animator);
    EXPECT_EQ(AnimationSystem::Find(world.engine()), nullptr);  // the pass went with its last animator
    // Taken after the removal, so a write from a leftover pass would show as a change.
    const Vector3 scale = holder->transform()->localScale();
    world.StepSeconds(1);
    EXPECT_EQ(holder->transform()->localScale(), scale);
}

TEST_F(AnimatorLifetimeTest, AnEventMayRemoveItsOwnAnimatorOrObject) {
    struct Case {
        const char* name;
        std::function<void(Listener&)> kill;
    };
    const Case cases[] = {
        {"destroy the animator now",
         [](Listener& l) { Engine::Current().DestroyImmediate(l.GetComponent<Animator>()); }},
        {"destroy the animator at the frame's end", [](Listener& l) { Engine::Current().Destroy(l.GetComponent<Animator>()); }},
        {"deactivate the object", [](Listener& l) { l.gameObject()->SetActive(false); }},
        {"disable the animator", [](Listener& l) { l.GetComponent<Animator>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Looping(), {}, c.name);
        // The hook is set after Make, which creates a new listener for each case.
        listener->onKill = c.kill;
        world.Step(1.0);  // five wraps are due; the first Kill stops the rest
        EXPECT_EQ(listener->calls, (Calls{"Kill"}));
        // The extra second shows that the stop lasts, also for the removal put off to the frame's
        // end.
        world.StepSeconds(1);
        EXPECT_EQ(listener->calls, (Calls{"Kill"}));
    }
}

TEST_F(AnimatorLifetimeTest, AnEventMayDestroyTheWholeObjectAtOnce) {
    Make(Looping());
    listener->onKill = [](Listener& l) { Engine::Current().DestroyImmediate(l.gameObject()); };
    // The Ref can tell that the object is gone; the fixture's plain pointers to it and its
    // components must not be used after the step.
    Ref<GameObject> ref(holder);
    world.Step(1.0);
    EXPECT_TRUE(ref.destroyed());
    world.StepFrames(2);
}

TEST_F(AnimatorLifetimeTest, AnEventMayPlayAnotherState) {
    auto controller = AnimatorController::Build()
                          .State("First", ClipBuilder(1).Event(0.2f, "Kill").Event(0.5f, "A"))
                          .State("Second", ClipBuilder(1).Event(0.1f, "B"))
                          .Done();
    Make(controller);
    listener->onKill = [](Listener& l) { l.GetComponent<Animator>()->Play("Second"); };
    // Kill fires at 0.2 s and switches to Second. The 0.6 s left in this frame isn't spent there,
    // or B at 0.1 s would have fired already.
    world.Step(0.8);
    EXPECT_EQ(listener->calls, (Calls{"Kill"}));  // First's later event is not played
    EXPECT_TRUE(animator->IsInState("Second"));
    world.Step(0.2);
    EXPECT_EQ(listener->calls, (Calls{"Kill", "B"}));
}

TEST(AnimationSystemTest, EachEngineHasItsOwnPassAndNoneOutlivesIt) {
    const Engine* first = nullptr;
    {
        TestWorld world;
        first = &world.engine();
        world.Build([](Scene& s) { s.CreateObject("A")->AddComponent<Animator>(Looping()); });
        EXPECT_EQ(AnimationSystem::Find(world.engine())->animatorCount(), 1u);
        world.StepFrames(2);
    }
    EXPECT_EQ(AnimationSystem::Find(*first), nullptr);
    TestWorld world;
    EXPECT_EQ(AnimationSystem::Find(world.engine()), nullptr);
    Animator* a = nullptr;
    world.Build([&](Scene& s) { a = s.CreateObject("B")->AddComponent<Animator>(Looping()); });
    world.Step(0.05);
    // 0.05 s of a 0.2 s loop is 0.25; a second advance in the same frame would give 0.5.
    EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-5);  // advanced once per frame, not by a stale pass too
}

TEST(AnimationSystemTest, AnimatorsWakingDuringThePassStartNextFrame) {
    TestWorld world;
    Animator* late = nullptr;
    auto spawn = AnimatorController::Build().State("S", ClipBuilder(1).Event(0.1f, "Kill")).Done();
    world.Build([&](Scene& s) {
        GameObject* g = s.CreateObject("Spawner");
        g->AddComponent<Listener>()->onKill = [&](Listener& l) {
            late = l.gameObject()->CreateChild("Late")->AddComponent<Animator>(Looping());
        };
        g->AddComponent<Animator>(spawn);
    });
    world.Step(0.2);
    ASSERT_NE(late, nullptr);
    // Spawned at 0.1 s of a 0.2 s frame, the new animator gets none of the rest; the next 0.05 s
    // then brings it to 0.25.
    EXPECT_FLOAT_EQ(late->normalizedTime(), 0);
    world.Step(0.05);
    EXPECT_NEAR(late->normalizedTime(), 0.25f, 1e-5);
}

}  // namespace
