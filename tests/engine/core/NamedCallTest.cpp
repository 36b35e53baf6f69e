/*
 * Checks named-call constants, which bind a method's string name to its member pointer. The class
 * table registers the constants, and the tests then start, stop, schedule and cancel with those
 * same constants instead of repeating strings. The fixture steps once before each test, so the
 * component has started.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/NamedCall.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A class that names its routine and its delayed call once and uses only those names.
class Blinker : public Component {
public:
    ENGINE_CLASS_TABLE()
    int ticks = 0;
    int pings = 0;
    int lastStep = 0;

    // Ticks once inside the start call and once per frame after that, until it is stopped from
    // outside.
    Routine Tick() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Count(int step) {
        lastStep = step;
        co_return;
    }
    void Ping() { ++pings; }

    // These stand below the methods because a static member's initializer sees only what is
    // declared above it.
    static constexpr auto kTick = Named("Tick", &Blinker::Tick);
    static constexpr auto kCount = Named("Count", &Blinker::Count);
    static constexpr auto kPing = Named("Ping", &Blinker::Ping);
};

const ClassTable& Blinker::StaticTable() {
    // Built on first use and then shared. It extends the base table and takes name and pointer
    // together from each constant.
    static const auto table =
        ClassTable::Extending(Component::StaticTable()).Coroutine(kTick).Coroutine(kCount).Method(kPing);
    return table;
}

class NamedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([this](Scene& s) { b = s.CreateObject("B")->AddComponent<Blinker>(); });
        world.Step();
    }
    TestWorld world;
    Blinker* b = nullptr;
};

TEST_F(NamedCallTest, TheTableKnowsEachCallUnderItsOwnName) {
    EXPECT_NE(Blinker::StaticTable().FindRoutine("Tick"), nullptr);
    EXPECT_NE(Blinker::StaticTable().FindRoutine("Count"), nullptr);
    EXPECT_NE(Blinker::StaticTable().FindMethod("Ping"), nullptr);
    // The constant converts to its text, so it can stand where a name is expected.
    EXPECT_EQ(std::string_view(Blinker::kTick), "Tick");
}

TEST_F(NamedCallTest, ARoutineStartedByItsNameStopsByTheSameName) {
    b->StartCoroutine(Blinker::kTick);
    world.StepFrames(3);
    const int running = b->ticks;
    EXPECT_GE(running, 3);
    b->StopCoroutine(Blinker::kTick);
    world.StepFrames(3);
    // Three more frames add no tick, so the routine really ended under the name it was started
    // with.
    EXPECT_EQ(b->ticks, running);

    b->StartCoroutine(Blinker::kCount, 4);
    // No step is needed, because the routine body runs inside the start call.
    EXPECT_EQ(b->lastStep, 4);
}

TEST_F(NamedCallTest, ADelayedCallScheduledByItsNameIsCancelledByTheSameName) {
    b->Invoke(Blinker::kPing, 0.2f);
    EXPECT_TRUE(b->IsInvoking(Blinker::kPing));
    b->CancelInvoke(Blinker::kPing);
    EXPECT_FALSE(b->IsInvoking(Blinker::kPing));
    // Runs well past the 0.2 s delay, so a call that survived the cancel would show up here.
    world.StepSeconds(0.5);
    EXPECT_EQ(b->pings, 0);

    b->Invoke(Blinker::kPing, 0.2f);
    world.StepSeconds(0.5);
    EXPECT_EQ(b->pings, 1);
}

}  // namespace
