/*
 * Plays short clips and checks which events reach the Listener, in what order and how often. A
 * step advances the playhead, and each event time crossed on the way calls the method named in the
 * clip, even when one frame spans several loops or an exit into another state. Results must depend
 * on the time covered and not on how it is cut into frames.
 */
#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorFixture.h"

using namespace engine;
using animation_tests::AnimatorFixture;

namespace {

using Calls = std::vector<std::string>;

class AnimatorEventTest : public AnimatorFixture {};

TEST_F(AnimatorEventTest, EveryEventCrossedFiresInOrderHoweverTheFramesFall) {
    struct Case {
        const char* name;
        ControllerRef controller;
        std::vector<double> frames;
        Calls expected;
    };
    auto one = [](ClipRef clip) { return AnimatorController::Build().State("S", std::move(clip)).Done(); };
    // Worked through: a 0.1 s loop stepped 0.38 s crosses 0.05, 0.15, 0.25 and 0.35, hence four
    // calls. With events at both ends, 2.5 s gives A at 0, then B before A at each wrap. In the
    // exit case First uses 0.5 s of the 0.7, and the 0.2 left reaches Second's C at 0.1 but not
    // its A at 0.5.
    const Case cases[] = {
        {"one long frame over a clip", one(ClipBuilder(1).Event(0.9f, "C").Event(0.2f, "A").Event(0.5f, "B")),
         {2.0},
         {"A", "B", "C"}},
        {"a frame across a loop's wrap", one(ClipBuilder(1).Loop().Event(0.25f, "A").Event(0.75f, "B")),
         {0.5, 1.0},
         {"A", "B", "A"}},
        {"several wraps in one frame", one(ClipBuilder(0.1f).Loop().Event(0.05f, "A")),
         {0.38},
         {"A", "A", "A", "A"}},
        {"events at both ends of a loop", one(ClipBuilder(1).Loop().Event(0, "A").Event(1, "B")),
         {2.5},
         {"A", "B", "A", "B", "A"}},
        {"frames landing on the event times", one(ClipBuilder(1).Event(0.5f, "A").Event(1, "B")),
         std::vector<double>(20, 0.1),
         {"A", "B"}},
        {"frames a float rounding short of the event", one(ClipBuilder(1).Event(0.54f, "A")),
         std::vector<double>(9, 0.06),
         {"A"}},
        {"a loop stepped in sixtieths", one(ClipBuilder(0.5f).Loop().Event(0.25f, "A")),
         std::vector<double>(120, 1.0 / 60),
         {"A", "A", "A", "A"}},
        {"one frame through an exit into the next state",
         AnimatorController::Build()
             .State("First", ClipBuilder(0.5f).Event(0.4f, "A").Event(0.5f, "B"))
             .State("Second", ClipBuilder(1).Event(0.1f, "C").Event(0.5f, "A"))
             .Transition("First", "Second").OnExit()
             .Done(),
         {0.7},
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as the scene name, so that each case gets a new holder and an
        // empty listener.
        Make(c.controller, {}, c.name);
        for (double dt : c.frames) world.Step(dt);
        EXPECT_EQ(listener->calls, c.expected);
    }
}

TEST_F(AnimatorEventTest, AHandlerSeesThePlayheadAtItsEvent) {
    Make(AnimatorController::Build().State("S", ClipBuilder(2).Loop().Event(0.5f, "A").Event(1.5f, "B")).Done());
    world.Step(3.0);  // 0.5, 1.5, 2.5 in one frame
    ASSERT_EQ(listener->calls, (Calls{"A", "B", "A"}));
    // The clip lasts 2 s, so 0.5 s reads as 0.25. Whole loops stay in the count: the third event,
    // at 2.5 s, reads 1.25 rather than 0.25.
    EXPECT_FLOAT_EQ(listener->times[0], 0.25f);
    EXPECT_FLOAT_EQ(listener->times[1], 0.75f);
    EXPECT_FLOAT_EQ(listener->times[2], 1.25f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.5f);
}

TEST_F(AnimatorEventTest, AnEventPassesItsTextToTheMethod) {
    Make(AnimatorController::Build().State("S", ClipBuilder(1).Event(0.1f, "Say", "Chest")).Done());
    world.Step(0.2);
    EXPECT_EQ(listener->calls, (Calls{"Say:Chest"}));
}

TEST_F(AnimatorEventTest, AnEventNoComponentHasWarnsOnceAndTheRestStillFire) {
    Make(AnimatorController::Build().State("S", ClipBuilder(0.5f).Loop().Event(0.1f, "Missing").Event(0.2f, "A")).Done());
    world.StepSeconds(2.0);
    // 2 s is four loops of 0.5 s, with A once in each; the unmatched event before it must not
    // block it.
    EXPECT_EQ(listener->calls.size(), 4u);
    int warnings = 0;
    for (const auto& line : world.log()) warnings += line.text.find("'Missing'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorEventTest, AStateStartedFromItsBeginningFiresItsEventAtZeroOnce) {
    Make(AnimatorController::Build().State("Idle").State("Pop", ClipBuilder(1).Event(0, "A")).Done());
    world.Step();
    EXPECT_TRUE(listener->calls.empty());
    animator->Play("Pop");
    world.StepFrames(30);
    EXPECT_EQ(listener->calls, (Calls{"A"}));
    animator->Play("Pop");  // a restart fires it again
    world.Step();
    EXPECT_EQ(listener->calls, (Calls{"A", "A"}));
}

TEST_F(AnimatorEventTest, AGameTimeAnimatorFiresNothingWhileTimeStands) {
    Make(AnimatorController::Build().State("S", ClipBuilder(1).Event(0, "A").Event(0.5f, "B")).Done());
    world.engine().time().timeScale = 0;
    world.StepSeconds(1);
    // Not even the event at time zero fires while no game time passes; it comes once the clock
    // moves again.
    EXPECT_TRUE(listener->calls.empty());
    world.engine().time().timeScale = 1;
    world.StepSeconds(1);
    EXPECT_EQ(listener->calls, (Calls{"A", "B"}));
}

}  // namespace
