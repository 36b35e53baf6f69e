/*
 * Checks the fluent builder that turns chained calls into an AnimatorController. One test reads
 * back a well-formed controller's states, parameters and transitions, one covers the implied
 * default state, and a table feeds in mistakes. A mistake doesn't stop Done: it logs an error and
 * still returns a controller without the faulty part.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatorControllerBuilder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(AnimatorControllerBuilderTest, ReadsAsTheControllerItMakes) {
    TestWorld world;
    // When and OnExit apply to the transition written just before them, so both conditions land on
    // Idle to Empty and the exit time on the any-state one.
    auto c = AnimatorController::Build()
                 .Bool("IsOpen", true)
                 .Trigger("Counting")
                 .State("Empty")
                 .State("Idle", ClipBuilder(1).Loop().Scale("", {{0, {1, 1, 1}}, {0.5f, {1.1f, 1.1f, 1}}}))
                 .Default("Idle")
                 .Transition("Idle", "Empty").When("IsOpen", false).When("Counting")
                 .AnyTransition("Idle").OnExit(0.5f)
                 .Done();
    ASSERT_EQ(c->layerCount(), 1);
    const ControllerLayer& layer = c->layers()[0];
    EXPECT_EQ(layer.defaultState, c->FindState(0, "Idle"));
    // An unknown name and a layer that doesn't exist both give -1, so a result has to be checked
    // before it is used as an index.
    EXPECT_EQ(c->FindState(0, "Missing"), -1);
    EXPECT_EQ(c->FindState(1, "Idle"), -1);
    ASSERT_EQ(c->parameters().size(), 2u);
    EXPECT_TRUE(c->parameters()[0].defaultValue);
    const auto& t = layer.states[static_cast<size_t>(c->FindState(0, "Idle"))].transitions;
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].conditions.size(), 2u);
    // Counting is a trigger, which sets this flag for the whole transition although IsOpen is a
    // plain bool.
    EXPECT_TRUE(t[0].usesTrigger);
    EXPECT_FALSE(t[0].exitTime.has_value());
    ASSERT_EQ(layer.fromAnyState.size(), 1u);
    EXPECT_FLOAT_EQ(*layer.fromAnyState[0].exitTime, 0.5f);
    EXPECT_EQ(world.CountLog(LogLevel::Error), 0);
}

TEST(AnimatorControllerBuilderTest, WithoutADefaultTheFirstStateIsIt) {
    auto c = AnimatorController::Build().State("First").State("Second").Done();
    EXPECT_EQ(c->layers()[0].defaultState, 0);
}

TEST(AnimatorControllerBuilderTest, ABrokenBuilderLogsAnErrorAndLeavesTheBadPartOut) {
    struct Case {
        const char* error;
        // Held as a function so that the builder runs inside the case's own world, after the
        // expected error is announced.
        std::function<AnimatorControllerBuilder()> build;
        size_t transitionsLeft;
    };
    const Case cases[] = {
        {"'Idel'", [] { return std::move(AnimatorController::Build().State("Idle").Transition("Idel", "Idle")); }, 0},
        {"parameter 'IsOpne'",
         [] { return std::move(AnimatorController::Build().State("A").State("B").Transition("A", "B").When("IsOpne", true)); },
         0},
        {"needs a value",
         [] { return std::move(AnimatorController::Build().Bool("IsOpen").State("A").State("B").Transition("A", "B").When("IsOpen")); },
         0},
        {"can only be waited for",
         [] { return std::move(AnimatorController::Build().Trigger("Go").State("A").State("B").Transition("A", "B").When("Go", false)); },
         0},
        {"default state 'Nope'", [] { return std::move(AnimatorController::Build().State("A").Default("Nope")); }, 0},
        {"written twice", [] { return std::move(AnimatorController::Build().State("A").State("A")); }, 0},
        {"before any transition", [] { return std::move(AnimatorController::Build().State("A").OnExit()); }, 0},
        {"outside the clip",
         [] { return std::move(AnimatorController::Build().State("A", ClipBuilder(1).Event(1.5f, "Late"))); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestWorld world;
        world.ExpectError(c.error);
        auto controller = c.build().Done();
        EXPECT_TRUE(world.LogContains(LogLevel::Error, c.error));
        // Transitions from any state are kept apart from those of the states, so both are counted
        // to show that a bad one is gone.
        size_t transitions = controller->layers()[0].fromAnyState.size();
        for (const auto& s : controller->layers()[0].states) transitions += s.transitions.size();
        EXPECT_EQ(transitions, c.transitionsLeft);
    }
}

}  // namespace
