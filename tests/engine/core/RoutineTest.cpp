/*
 * Checks coroutines hosted by components: when they resume within a frame, what they can wait for,
 * and what ends them. Two hosts under one parent write to a shared trace, so the order between
 * updates and routines can be compared line by line. Routines start either by a registered name,
 * which also allows stopping by name, or from a routine object passed in directly. The fixture
 * steps once and clears the trace, so each test begins with started components and an empty
 * record.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Hosts the routines under test; each appends to `trace` so that order is visible.
class Host : public Component {
public:
    ENGINE_CLASS_TABLE()
    std::vector<std::string>* trace = nullptr;
    int ticks = 0;
    bool flag = false;

    // Needs `trace` to be set before the host's first Update, because Update writes through it
    // too.
    void Say(const std::string& s) { trace->push_back(s); }

    Routine Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // The tag is taken by value so that the coroutine keeps its own copy. A reference could dangle
    // once the caller has returned and the routine resumes in a later frame.
    Routine Tagged(std::string tag) {
        Say(tag + ":first");
        co_await NextFrame{};
        Say(tag + ":second");
        co_await NextFrame{};
        Say(tag + ":third");
    }
    Routine SelfRestarting() {
        ++ticks;
        co_await WaitForSeconds{0.1f};
        // Starts the next run under the same name just before this one ends, so each run is a new
        // routine.
        StartCoroutine("SelfRestarting");
    }
    Routine WaitsGame() {
        co_await WaitForSeconds{1.0f};
        Say("game");
    }
    Routine WaitsReal() {
        co_await WaitForSecondsRealtime{1.0f};
        Say("real");
    }
    Routine WaitsZero() {
        Say("zero:before");
        // Even a wait of zero seconds suspends, so the second line can't appear inside the start
        // call.
        co_await WaitForSeconds{0};
        Say("zero:after");
    }
    Routine WaitsEndOfFrame() {
        co_await EndOfFrame{};
        // Writes the LateUpdate count, which reveals whether the routine resumed before or after
        // that pass.
        Say("eof:" + std::to_string(lateCount));
    }
    Routine WaitsFlag() {
        co_await WaitUntil{[this] { return flag; }};
        Say("flag");
    }
    Routine Inner() {
        Say("inner:start");
        co_await NextFrame{};
        Say("inner:end");
    }
    Routine Outer() {
        Say("outer:start");
        // Suspends the outer routine until the inner one has ended.
        co_await Inner();
        Say("outer:end");
    }
    Routine Immediate() {
        Say("immediate");
        // Finishes without suspending, which lets an outer routine run on inside the start call.
        co_return;
    }
    Routine OuterOfImmediate() {
        co_await Immediate();
        Say("outer-after-immediate");
    }
    Routine Throws() {
        // Moves the throw out of the start call and into a later frame, where the engine resumes
        // the routine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    int lateCount = 0;

protected:
    // Each enabled host adds one line per frame, so traces of a full frame contain "update" twice.
    void Update() override { Say("update"); }
    void LateUpdate() override { ++lateCount; }
};

const ClassTable& Host::StaticTable() {
    // Only these three can be started or stopped by name. The other routines are started from the
    // object their call returns.
    static const auto table = ClassTable::Extending(Component::StaticTable())
                                  .Coroutine("Ticker", &Host::Ticker)
                                  .Coroutine("Tagged", &Host::Tagged)
                                  .Coroutine("SelfRestarting", &Host::SelfRestarting);
    return table;
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([this](Scene& s) {
            GameObject* parent = s.CreateObject("Parent");
            object = parent->CreateChild("HostObject");
            host = object->AddComponent<Host>();
            // Set inside the builder, before any frame can run Update.
            host->trace = &trace;
            other = parent->CreateChild("Other")->AddComponent<Host>();
            other->trace = &trace;
        });
        world.Step();  // Start has run
        trace.clear();
    }

public:
    // Public because the case lambdas reach these members through a RoutineTest reference from a
    // derived test class, which protected access would not allow.
    TestWorld world;
    std::vector<std::string> trace;
    GameObject* object = nullptr;
    Host* host = nullptr;
    Host* other = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    host->StartCoroutine("Tagged", std::string("a"));
    ASSERT_EQ(trace, std::vector<std::string>{"a:first"});
}

TEST_F(RoutineTest, RoutinesResumeAfterUpdatesInStartOrderAndOneNameRunsTwice) {
    host->StartCoroutine("Tagged", std::string("a"));
    // The routine of the other host is started between two of this host's, so grouping by host
    // would give a different order.
    other->StartCoroutine(other->Tagged("b"));
    host->StartCoroutine("Tagged", std::string("c"));
    trace.clear();
    world.Step();
    // Both updates come first, then the routines in the order they were started: a, b, c.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "update", "a:second", "b:second", "c:second"}));
}

TEST_F(RoutineTest, StopByNameStopsEveryRunOnThatHostOnly) {
    host->StartCoroutine("Ticker");
    host->StartCoroutine("Ticker");
    other->StartCoroutine("Ticker");
    world.StepFrames(2);
    host->StopCoroutine("Ticker");
    const int hostTicks = host->ticks, otherTicks = other->ticks;
    world.StepFrames(3);
    EXPECT_EQ(host->ticks, hostTicks);
    // One tick per frame for three frames: the other host's routine of the same name is untouched.
    EXPECT_EQ(other->ticks, otherTicks + 3);
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopByNameCatchesASelfRestartedRun) {
    host->StartCoroutine("SelfRestarting");
    // Runs begin at 0 s and then roughly every 0.1 s, so at least three have begun by 0.35 s.
    world.StepSeconds(0.35);  // restarted a few times by now
    ASSERT_GE(host->ticks, 3);
    // The run alive now isn't the one started above, so the stop has to match the name and not the
    // first handle.
    host->StopCoroutine("SelfRestarting");
    const int ticks = host->ticks;
    world.StepSeconds(0.5);
    EXPECT_EQ(host->ticks, ticks);
}

// The start call gives the first tick. Disabling the component lets three frames add three more,
// for 4; deactivating the object or its parent ends the routine at 1.
TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    struct Case {
        const char* what;
        std::function<void(RoutineTest&)> act;
        std::function<void(RoutineTest&)> undo;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"component disabled", [](RoutineTest& t) { t.host->SetEnabled(false); },
         [](RoutineTest& t) { t.host->SetEnabled(true); }, true},
        {"object deactivated", [](RoutineTest& t) { t.object->SetActive(false); },
         [](RoutineTest& t) { t.object->SetActive(true); }, false},
        {"parent deactivated", [](RoutineTest& t) { t.object->parent()->SetActive(false); },
         [](RoutineTest& t) { t.object->parent()->SetActive(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the routine left by the earlier case, which would otherwise add ticks to this
        // one.
        host->StopAllCoroutines();
        host->ticks = 0;
        host->StartCoroutine("Ticker");
        c.act(*this);
        c.undo(*this);  // re-activation revives nothing
        world.StepFrames(3);
        EXPECT_EQ(host->ticks, c.keepsRunning ? 4 : 1);
    }
}

TEST_F(RoutineTest, ARoutineCanStartOnADisabledComponentButNotOnAnInactiveObject) {
    host->SetEnabled(false);
    EXPECT_TRUE(host->StartCoroutine("Ticker").valid());
    world.StepFrames(2);
    // One tick in the start call and one in each of two frames.
    EXPECT_EQ(host->ticks, 3);
    host->StopAllCoroutines();
    object->SetActive(false);
    // An inactive object refuses the start: the handle is invalid and a warning is logged.
    EXPECT_FALSE(host->StartCoroutine("Ticker").valid());
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "not started"));
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeAndFramesGoOn) {
    host->StartCoroutine(host->WaitsGame());
    host->StartCoroutine(host->WaitsReal());
    host->StartCoroutine(host->WaitsZero());
    // Stops game time before any wait is over. After 1.5 s the real-time wait of 1 s has ended,
    // and the zero wait has too, since it needs only a frame.
    world.engine().time().timeScale = 0;
    world.StepSeconds(1.5);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "real"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "zero:after"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "game"), trace.end());
    world.engine().time().timeScale = 1;
    // The frozen wait needs its full second of game time now that the clock runs again; 1.1 s
    // covers it.
    world.StepSeconds(1.1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "game"), trace.end());
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameAndEndOfFrameAfterLateUpdate) {
    host->StartCoroutine(host->WaitsZero());
    host->StartCoroutine(host->WaitsEndOfFrame());
    EXPECT_EQ(trace, std::vector<std::string>{"zero:before"});
    const int lateBefore = host->lateCount;
    world.Step();
    // The end-of-frame line comes last and shows a count one higher, so LateUpdate had already run
    // in this frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"zero:before", "update", "update", "zero:after",
                                               "eof:" + std::to_string(lateBefore + 1)}));
}

TEST_F(RoutineTest, GameSecondWaitEndsOnTheFrameThatCrossesIt) {
    host->StartCoroutine(host->WaitsGame());
    // After 59 frames the second isn't over; two more carry the clock across it. The margin avoids
    // depending on rounding at exactly one second.
    world.StepFrames(59);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 0);
    world.StepFrames(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game"), 1);
}

TEST_F(RoutineTest, ConditionWaitAndNestedRoutines) {
    host->StartCoroutine(host->WaitsFlag());
    world.StepFrames(3);
    // The emptiness test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(trace.empty() || trace.back() != "flag");
    host->flag = true;
    world.Step();
    EXPECT_EQ(trace.back(), "flag");

    trace.clear();
    host->StartCoroutine(host->Outer());
    // The inner routine's first step also runs inside the start call, as part of its outer
    // routine.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer:start", "inner:start"}));
    world.Step();
    // The outer routine goes on in the same frame as the inner one ends.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer:start", "inner:start", "update", "update", "inner:end", "outer:end"}));

    trace.clear();
    host->StartCoroutine(host->OuterOfImmediate());
    // Neither routine suspends, so both lines are present without a step.
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate", "outer-after-immediate"}));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineByHandle) {
    // Runs on the other host, so the wait below crosses from one component to another.
    RoutineHandle tagged = other->StartCoroutine(other->Tagged("x"));
    struct Waiter {
        static Routine Run(RoutineHandle h, std::vector<std::string>* trace) {
            co_await h;
            trace->push_back("waited");
        }
    };
    host->StartCoroutine(Waiter::Run(tagged, &trace));
    // Tagged suspends twice, so its last line comes in the second frame. The waiter goes on in
    // that same frame, after it.
    world.StepFrames(2);
    EXPECT_EQ(trace.back(), "waited");
    EXPECT_TRUE(tagged.done());
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheNestedOne) {
    RoutineHandle outer = host->StartCoroutine(host->Outer());
    // At this point the outer routine is waiting and the inner one is suspended at its first wait.
    // Stopping the outer must end both, or "inner:end" would appear in the next frame.
    host->StopCoroutine(outer);
    world.StepFrames(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "inner:end"), 0);
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    world.ExpectError("boom");
    host->StartCoroutine(host->Throws());
    world.StepFrames(2);
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "boom"));
    // The failed routine is removed from the host's count and isn't resumed again.
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    host->StartCoroutine("Ticker");
    world.engine().Destroy(object);
    // The object still exists here because Destroy waits for the end of the frame, so a reference
    // can still be taken.
    Ref<GameObject> ref(object);
    world.Step();
    EXPECT_TRUE(ref.destroyed());
    world.StepFrames(2);
    // Asks the engine for its total, since the host can no longer be used.
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(RoutineTest, SceneLoadEndsSceneRoutinesAndPersistentOnesGoOn) {
    GameObject* keeper = world.engine().CreateObject("Keeper");
    auto* kept = keeper->AddComponent<Host>();
    // Set by hand before the next step, because this host wasn't made by the fixture's builder.
    kept->trace = &trace;
    world.engine().DontDestroyOnLoad(keeper);
    kept->StartCoroutine("Ticker");
    host->StartCoroutine("Ticker");
    world.AddScene("Next", [](Scene& s) { s.CreateObject("Fresh"); });
    world.engine().LoadScene("Next");
    // Read after the load call, so the check below counts only the three frames that follow.
    const int keptTicks = kept->ticks;
    world.StepFrames(3);
    EXPECT_EQ(kept->ticks, keptTicks + 3);
    // The one left is the keeper's; the scene host's routine ended with its scene.
    EXPECT_EQ(world.engine().routineCount(), 1u);
}

}  // namespace
