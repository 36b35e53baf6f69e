/*
 * Drives an Animator through a test world in steps of chosen length and checks its state, its time
 * within that state, the events its clips fired and the values they wrote to the transform. A test
 * builds a controller with the fluent builder, puts it on an object through Make or its own scene,
 * then alternates calls on the animator with world steps. Order matters: Play changes the state at
 * once, while a bool or trigger takes effect in a later step. The fixture's animator, listener and
 * holder refer to the scene built last.
 */
#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorFixture.h"

using namespace engine;
using animation_tests::AnimatorFixture;
using testing_support::TestWorld;

namespace {

using Calls = std::vector<std::string>;

class AnimatorStateTest : public AnimatorFixture {};

// A pop-up: closed by default, opening over 0.54 s into Open, a bool to open and close it, a
// trigger that makes it pulse once from wherever it is.
ControllerRef PopUp() {
    // IsOpen starts false, so Open goes on to Closing at the next step unless a test sets the bool
    // first. Open has no clip and keeps the scale Opening left. Pulsing ends in Closed, whatever
    // state it interrupted, and its event at time 0 logs one "A" per start, which lets tests count
    // pulses.
    return AnimatorController::Build()
        .Bool("IsOpen")
        .Trigger("Pulse")
        .State("Closed", ClipBuilder(1).Scale("", {{0, {0, 0, 1}}}))
        .State("Opening", ClipBuilder(0.54f).Scale("", {{0, {0, 0, 1}}, {0.54f, {1, 1, 1}}}))
        .State("Open")
        .State("Closing", ClipBuilder(0.3f).Scale("", {{0, {1, 1, 1}}, {0.3f, {0, 0, 1}}}))
        .State("Pulsing", ClipBuilder(0.5f).Event(0, "A"))
        .Default("Closed")
        .Transition("Closed", "Opening").When("IsOpen", true)
        .Transition("Opening", "Open").OnExit()
        .Transition("Open", "Closing").When("IsOpen", false)
        .Transition("Closing", "Closed").OnExit()
        .AnyTransition("Pulsing").When("Pulse")
        .Transition("Pulsing", "Closed").OnExit()
        .Done();
}

TEST_F(AnimatorStateTest, PlayReportsTheStateAtOnce) {
    Make(PopUp());
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->Play("Open");
    // No step runs between Play and these checks, which shows that the change does not wait for a
    // frame. A step here would also let Open move on to Closing, since IsOpen is false.
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FALSE(animator->IsInState("Closed"));
}

TEST_F(AnimatorStateTest, PlayOfAnUnknownStateWarnsAndKeepsTheState) {
    Make(PopUp());
    animator->Play("Opening");
    // Three frames move Opening to about 0.05 / 0.54 = 0.09, so a failed Play that restarted the
    // state would show up as a time of 0.
    world.StepFrames(3);
    const float before = animator->normalizedTime();
    animator->Play("Opned");
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "'Opned'"));
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
}

TEST_F(AnimatorStateTest, PlayAtOneLandsOnTheEndWithoutTheEvents) {
    auto controller = AnimatorController::Build()
                          .State("Idle")
                          .State("OpenSMS", ClipBuilder(1)
                                                .Scale("", {{0, {0, 0, 1}}, {1, {2, 2, 1}}})
                                                .Event(0, "A")
                                                .Event(0.5f, "B")
                                                .Event(1, "C"))
                          .Done();
    Make(controller);
    world.Step();
    // The arguments after the name are the layer and the normalized time to land on. Landing on 1
    // skips all three events, even "C", which sits exactly there, and the ten frames that follow
    // must not fire it late. The scale is still that of the last key.
    animator->Play("OpenSMS", 0, 1);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    world.StepFrames(10);
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_EQ(holder->transform()->localScale(), (Vector3{2, 2, 1}));
    // Half way in: what lies after the landing point still fires.
    animator->Play("OpenSMS", 0, 0.5f);
    // "B" sits exactly on the landing point of 0.5 and is skipped. An event at 0 does fire when a
    // state is played from its start, as the Pulsing tests rely on.
    world.StepSeconds(1);
    EXPECT_EQ(listener->calls, (Calls{"C"}));
}

TEST_F(AnimatorStateTest, BoolsDriveTransitionsBothWays) {
    Make(PopUp());
    world.Step();
    animator->SetBool("IsOpen", true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    world.Step();
    EXPECT_TRUE(animator->IsInState("Opening"));
    // 0.6 s is longer than the 0.54 s of Opening, so its exit falls within this wait. The 0.4 s
    // further down covers the 0.3 s of Closing in the same way.
    world.StepSeconds(0.6);
    EXPECT_TRUE(animator->IsInState("Open"));
    world.StepSeconds(1);
    EXPECT_TRUE(animator->IsInState("Open"));  // a bool still true does not reopen
    animator->SetBool("IsOpen", false);
    world.Step();
    EXPECT_TRUE(animator->IsInState("Closing"));
    world.StepSeconds(0.4);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_EQ(holder->transform()->localScale(), (Vector3{0, 0, 1}));
}

TEST_F(AnimatorStateTest, ClipLengthDrivesWhenAnOpeningEnds) {
    // Frame k of 1/60 s ends at k/60: the state after the opening shows from the first frame
    // that reaches the clip's length, never before it.
    // Frames of 0.06 s add up to a hair under 0.54 in floats; the ninth still ends it.
    struct Case {
        float length;
        // The smallest whole number of frames that reaches the length: 0.54 * 60 = 32.4 gives 33,
        // while 0.7 * 60 gives exactly 42.
        int framesToEnd;
        double frame = TestWorld::kFrame;
    };
    // The lengths 1.0 and 0.7, and 0.54 in frames of 0.06, end right on a frame boundary. There a
    // rounding error in the summed time decides between this frame and the next, so a plain
    // comparison could come out one frame late.
    const Case cases[] = {{0.54f, 33}, {0.74f, 45}, {1.02f, 62}, {1.0f, 60}, {0.7f, 42}, {0.54f, 9, 0.06}};
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " in frames of " + std::to_string(c.frame));
        auto controller = AnimatorController::Build()
                              .State("Opening", ClipBuilder(c.length).Scale("", {{0, {0, 0, 1}}, {c.length, {1, 1, 1}}}))
                              .State("Open")
                              .Transition("Opening", "Open").OnExit()
                              .Done();
        // Each case gets a scene name of its own, Length0 to Length5, and Make points the
        // fixture's members at the new objects.
        Make(controller, {}, "Length" + std::to_string(scene++));
        // Stops one frame short of the end, so that the single step below is the one that must
        // cross it. Together the two checks pin the exact frame.
        world.StepFrames(c.framesToEnd - 1, c.frame);
        EXPECT_TRUE(animator->IsInState("Opening"));
        EXPECT_LT(holder->transform()->localScale().x, 1.0f);
        world.Step(c.frame);
        EXPECT_TRUE(animator->IsInState("Open"));
        // Open animates nothing: the opening's last value stays, exactly.
        EXPECT_EQ(holder->transform()->localScale(), (Vector3{1, 1, 1}));
    }
}

TEST_F(AnimatorStateTest, AnExitTimeBelowOneLeavesPartWayAndTheRestOfTheFrameGoesOn) {
    // Without a Default call the animator starts in the state added first, here HintActive. Its
    // exit time is a fraction of the clip: 0.5 of 2 s is 1.0 s.
    auto controller = AnimatorController::Build()
                          .State("HintActive", ClipBuilder(2).Event(1.5f, "A"))
                          .State("Idle", ClipBuilder(1).Event(0.2f, "B"))
                          .Transition("HintActive", "Idle").OnExit(0.5f)
                          .Done();
    Make(controller);
    // 0.9 s is 0.45 of the clip, just short of the exit at 0.5.
    world.Step(0.9);
    EXPECT_TRUE(animator->IsInState("HintActive"));
    world.Step(0.3);  // leaves at 1.0, then 0.2 s into Idle
    EXPECT_TRUE(animator->IsInState("Idle"));
    // 0.9 + 0.3 = 1.2 s, of which 1.0 belongs to HintActive. The remaining 0.2 s is 0.2 of Idle's
    // 1 s clip and just reaches "B".
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5);
    EXPECT_EQ(listener->calls, (Calls{"B"}));  // the event after the exit point never came
}

TEST_F(AnimatorStateTest, ALoopWithAnExitTimeLeavesAtTheEndOfTheRunWhenTheBoolTurns) {
    auto controller = AnimatorController::Build()
                          .Bool("Stop")
                          .State("Spin", ClipBuilder(1).Loop())
                          .State("Still")
                          .Transition("Spin", "Still").When("Stop", true).OnExit(1)
                          .Done();
    Make(controller);
    world.StepSeconds(1.5);
    // The exit point at 1.0 has already passed once while Stop was false. Turning the bool at 1.5
    // must not leave at once: the loop runs on through 1.9 and leaves at its next end, 2.0.
    animator->SetBool("Stop", true);
    world.Step(0.4);
    EXPECT_TRUE(animator->IsInState("Spin"));
    world.Step(0.2);  // crosses 2.0
    EXPECT_TRUE(animator->IsInState("Still"));
}

TEST_F(AnimatorStateTest, ATriggerIsUsedByOneTransitionHoweverOftenItWasSet) {
    Make(PopUp());
    world.Step();
    animator->SetTrigger("Pulse");
    animator->SetTrigger("Pulse");
    world.Step();
    EXPECT_TRUE(animator->IsInState("Pulsing"));
    EXPECT_FALSE(animator->IsTriggerSet("Pulse"));
    // Pulsing lasts 0.5 s, so 2 s leaves ample room for a second pulse to show if the trigger were
    // counted rather than held as a flag.
    world.StepSeconds(2);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_EQ(listener->calls, (Calls{"A"}));  // pulsed once
}

TEST_F(AnimatorStateTest, ATriggerWithNoTransitionReadyWaitsUntilUsedOrReset) {
    auto controller = AnimatorController::Build()
                          .Trigger("Counting")
                          .State("Busy", ClipBuilder(1))
                          .State("Idle")
                          .State("Count", ClipBuilder(1).Event(0, "A"))
                          .Transition("Busy", "Idle").OnExit()
                          .Transition("Idle", "Count").When("Counting")
                          .Done();
    // Both cases set the trigger while Busy, which has no transition for it. The one that resets
    // it must end in Idle, the other must go through Idle into Count.
    struct Case {
        bool reset;
        const char* expected;
    };
    for (const Case& c : {Case{false, "Count"}, Case{true, "Idle"}}) {
        SCOPED_TRACE(c.reset);
        Make(controller, {}, c.reset ? "Reset" : "Kept");
        world.Step();
        animator->SetTrigger("Counting");  // Busy has no use for it
        world.StepSeconds(0.5);
        EXPECT_TRUE(animator->IsInState("Busy"));
        EXPECT_TRUE(animator->IsTriggerSet("Counting"));
        if (c.reset) animator->ResetTrigger("Counting");
        // Busy ends after 1 s, which the two waits of 0.5 and 0.6 s cross together. Count's own
        // clip lasts 1 s, so a kept trigger still finds the animator there at the check.
        world.StepSeconds(0.6);
        EXPECT_TRUE(animator->IsInState(c.expected));
    }
}

TEST_F(AnimatorStateTest, ATriggeredTransitionFromAnyStateRestartsItsStateEachTime) {
    Make(PopUp());
    world.Step();
    animator->SetTrigger("Pulse");
    // The second trigger comes 0.2 s into the 0.5 s clip, while Pulsing is still playing, so the
    // transition from any state has to lead from Pulsing back into itself.
    world.StepSeconds(0.2);
    animator->SetTrigger("Pulse");
    world.StepSeconds(0.2);
    EXPECT_TRUE(animator->IsInState("Pulsing"));
    EXPECT_EQ(listener->calls, (Calls{"A", "A"}));
    // Counted from the restart, 0.2 / 0.5 = 0.4; without a restart it would be near 0.8. The
    // tolerance of 0.05 is 0.025 s here, a little more than one frame of 1/60 s.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f / 0.5f, 0.05f);
}

TEST_F(AnimatorStateTest, UnknownParametersWarnOnce) {
    Make(PopUp());
    animator->SetBool("IsOpened", true);
    animator->SetBool("IsOpened", true);
    animator->SetTrigger("IsOpen");  // a bool, not a trigger
    // Reading an unknown bool gives false and, by the count below, adds no second warning for the
    // same name. IsOpen stays false because SetTrigger does not touch a parameter of another kind.
    EXPECT_FALSE(animator->GetBool("IsOpened"));
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    int unknown = 0;
    // The quotes are part of the search text, so that the line about 'IsOpen' is not counted here.
    for (const auto& line : world.log()) unknown += line.text.find("'IsOpened'") != std::string::npos;
    EXPECT_EQ(unknown, 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "'IsOpen' is of another kind"));
}

TEST_F(AnimatorStateTest, ADisabledAnimatorKeepsItsStateAndTime) {
    auto controller = AnimatorController::Build()
                          .Trigger("Go")
                          .State("Idle", ClipBuilder(1).Loop().PositionX("", {{0, 0}, {1, 10}}).Event(0.6f, "A"))
                          .State("Gone")
                          .Transition("Idle", "Gone").When("Go")
                          .Done();
    Make(controller);
    world.Step(0.3);
    animator->SetEnabled(false);
    animator->SetTrigger("Go");
    // Two seconds would loop the clip twice and pass the event at 0.6 each time. The time must
    // stay at 0.3, and the position at 0.3 * 10 = 3, with no event logged.
    world.StepSeconds(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.3f);
    EXPECT_FLOAT_EQ(holder->transform()->localPosition().x, 3.0f);
    EXPECT_TRUE(listener->calls.empty());
    animator->SetEnabled(true);
    world.Step(0.1);
    EXPECT_TRUE(animator->IsInState("Gone"));  // the trigger waited
}

TEST_F(AnimatorStateTest, PlayOnADisabledAnimatorTakesTheStateAndMovesWhenEnabled) {
    Make(PopUp());
    animator->SetBool("IsOpen", true);  // else Open closes at once
    animator->SetEnabled(false);
    animator->Play("Opening");
    EXPECT_TRUE(animator->IsInState("Opening"));
    // The full second passes while disabled and must not count: the time is still 0. The second
    // after enabling is longer than the 0.54 s of Opening, so the animator reaches Open, and
    // IsOpen keeps it there.
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    animator->SetEnabled(true);
    world.StepSeconds(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorStateTest, DeactivationResetsToTheDefaultStateUnlessKeepStateIsSet) {
    // Each keepState setting is tried by switching off the holder itself and by switching off its
    // parent, and both routes must give the same result.
    struct Case {
        bool keepState;
        bool deactivateParent;
        const char* expected;
    };
    const Case cases[] = {
        {false, false, "Closed"},
        {false, true, "Closed"},
        {true, false, "Opening"},
        {true, true, "Opening"},
    };
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + (c.deactivateParent ? " via parent" : ""));
        GameObject* parent = nullptr;
        // Builds the scene by hand because the holder needs a parent above it. The fixture's
        // members are set here, so the checks below see the objects of this case.
        world.Build(
            [&](Scene& s) {
                parent = s.CreateObject("Parent");
                holder = parent->CreateChild("Holder");
                listener = holder->AddComponent<animation_tests::Listener>();
                animator = holder->AddComponent<Animator>(PopUp());
                animator->SetKeepStateOnDisable(c.keepState);
            },
            "Case" + std::to_string(scene++));
        world.Step();
        animator->SetBool("IsOpen", true);
        world.StepSeconds(0.2);
        ASSERT_TRUE(animator->IsInState("Opening"));
        // Taken before the object is switched off, 0.2 s into the 0.54 s of Opening, so a kept
        // time differs clearly from a reset one.
        const float time = animator->normalizedTime();
        GameObject* toggled = c.deactivateParent ? parent : holder;
        toggled->SetActive(false);
        world.StepFrames(3);
        toggled->SetActive(true);
        // Checked before any further step: the reset or the kept state must be in place as soon as
        // the object is active again.
        EXPECT_TRUE(animator->IsInState(c.expected));
        // The bool follows the state: kept as true or reset to its default of false. If it
        // survived a reset, Closed would start opening again at the next step.
        EXPECT_EQ(animator->GetBool("IsOpen"), c.keepState);
        EXPECT_FLOAT_EQ(animator->normalizedTime(), c.keepState ? time : 0.0f);
    }
}

TEST_F(AnimatorStateTest, TimeScaleZeroFreezesGameTimeAnimatorsButNotRealTimeOnes) {
    // With a 10 s clip each second of an animator's own time adds 0.1 to the normalized time, so
    // the values below read directly as tenths.
    auto controller = AnimatorController::Build().State("Tick", ClipBuilder(10)).Done();
    Animator* realTime = nullptr;
    // Puts a second animator with the same controller on a child. The two share the controller,
    // yet each runs on its own time.
    Make(controller, [&](GameObject& g) {
        realTime = g.CreateChild("Clock")->AddComponent<Animator>(controller);
        realTime->SetUpdateMode(Animator::UpdateMode::RealTime);
    });
    world.StepSeconds(1);
    world.engine().time().timeScale = 0;
    world.StepSeconds(2);
    // Game time stood still for the last 2 s, so this animator shows just the first second, while
    // the real-time one shows all 3.
    EXPECT_NEAR(animator->normalizedTime(), 0.1f, 1e-4);
    EXPECT_NEAR(realTime->normalizedTime(), 0.3f, 1e-4);
    world.engine().time().timeScale = 0.5f;
    world.StepSeconds(2);
    // 2 s at scale 0.5 add 1 s of game time, 0.1 + 0.1 = 0.2, and a full 2 s of real time, 0.3 +
    // 0.2 = 0.5.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    EXPECT_NEAR(realTime->normalizedTime(), 0.5f, 1e-4);
}

TEST_F(AnimatorStateTest, SpeedScalesTheClock) {
    Make(AnimatorController::Build().State("Tick", ClipBuilder(10)).Done());
    // Speed 2 turns one second into 2 s of the 10 s clip, which is 0.2. Speed 0 then holds that
    // value without disabling the animator.
    animator->SetSpeed(2);
    world.StepSeconds(1);
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    animator->SetSpeed(0);
    world.StepSeconds(1);
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
}

TEST_F(AnimatorStateTest, AnObjectThatStartsInactivePlaysWhatWasPlayedBeforeItWoke) {
    world.Build([&](Scene& s) {
        holder = s.CreateObject("Holder");
        // Switched off before the animator is added, so the animator has not been active when Play
        // is called.
        holder->SetActive(false);
        listener = holder->AddComponent<animation_tests::Listener>();
        animator = holder->AddComponent<Animator>(PopUp());
    });
    animator->Play("Pulsing");
    EXPECT_TRUE(animator->IsInState("Pulsing"));
    // Waking must not replace the played state with the default Closed, and the event at time 0
    // must fire once, in the first step after waking.
    holder->SetActive(true);
    world.Step();
    EXPECT_TRUE(animator->IsInState("Pulsing"));
    EXPECT_EQ(listener->calls, (Calls{"A"}));
}

TEST_F(AnimatorStateTest, LayersPlayApart) {
    auto controller = AnimatorController::Build()
                          .State("Walk", ClipBuilder(1).Loop().PositionX("", {{0, 0}, {1, 4}}))
                          .Layer("Blink")
                          .State("Open")
                          .State("Shut", ClipBuilder(0.2f).ScaleY("", {{0, 0.1f}}))
                          .Transition("Shut", "Open").OnExit()
                          .Done();
    Make(controller);
    world.Step(0.25);
    // The second argument is the layer. States added before the Layer call belong to layer 0,
    // those after it to layer 1.
    animator->Play("Shut", 1);
    EXPECT_TRUE(animator->IsInState("Shut", 1));
    EXPECT_TRUE(animator->IsInState("Walk", 0));
    // Walk is at 0.25 + 0.1 = 0.35 s, so x is 0.35 * 4 = 1.4: playing Shut on layer 1 did not
    // disturb its time. Shut writes the y scale meanwhile.
    world.Step(0.1);
    EXPECT_FLOAT_EQ(holder->transform()->localScale().y, 0.1f);
    EXPECT_NEAR(holder->transform()->localPosition().x, 1.4f, 1e-5);
    // Brings Shut to 0.3 s, past its 0.2 s length, so layer 1 returns to Open.
    world.Step(0.2);
    EXPECT_TRUE(animator->IsInState("Open", 1));
    // The controller has layers 0 and 1; an index past them gives an empty name.
    EXPECT_EQ(animator->GetCurrentStateName(2), "");
}

}  // namespace
