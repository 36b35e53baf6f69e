/*
 * Checks calls scheduled by method name: when they fire, how they are cancelled, and what happens
 * when the target is disabled, frozen or destroyed. The fixture builds one recorder and steps
 * once, so its start-up is over before a test schedules anything. Tests then advance the world's
 * clock and read the ping counter.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestComponents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;

namespace {

class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::Clear();
        world.Build([this](Scene& s) { r = s.CreateObject("R")->AddComponent<Recorder>(); });
        world.Step();
    }
    TestWorld world;
    Recorder* r = nullptr;
};

TEST_F(InvokeTest, ACancelledAndRescheduledCallFiresOnceAtTheNewTime) {
    // The tap rule: a press schedules the swipe switch 0.4 s ahead; each new press reschedules.
    struct Case {
        double releaseAfter;
        bool fired;
    };
    // The second press at 0.2 s moves the due time from 0.4 s to 0.6 s. Releasing 0.39 s later is
    // 0.59 s, still too early; 0.41 s later is 0.61 s, so it has fired.
    for (const Case& c : {Case{0.39, false}, Case{0.41, true}}) {
        SCOPED_TRACE(c.releaseAfter);
        r->pings = 0;
        r->Invoke("Ping", 0.4f);
        world.StepSeconds(0.2);
        r->CancelInvoke("Ping");
        r->Invoke("Ping", 0.4f);  // a second press
        world.StepSeconds(c.releaseAfter);
        EXPECT_EQ(r->pings, c.fired ? 1 : 0);
        // Another second shows that exactly one call ran in both cases, so the cancelled one left
        // nothing behind.
        world.StepSeconds(1.0);
        EXPECT_EQ(r->pings, 1);
        r->CancelInvoke();
    }
}

TEST_F(InvokeTest, CancelByNameCancelsEveryPendingCall) {
    r->Invoke("Ping", 0.1f);
    r->Invoke("Ping", 0.2f);
    r->InvokeRepeating("Ping", 0.0f, 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    world.StepSeconds(1);
    EXPECT_EQ(r->pings, 0);
}

TEST_F(InvokeTest, InvokesSurviveDeactivationAndDisabling) {
    r->Invoke("Ping", 0.1f);
    r->SetEnabled(false);
    r->gameObject()->SetActive(false);
    // Both the component and its object are off here, yet the call due at 0.1 s still runs.
    world.StepSeconds(0.2);
    EXPECT_EQ(r->pings, 1);
}

TEST_F(InvokeTest, RepeatingCallsRunInGameTimeAndFreezeWithIt) {
    r->InvokeRepeating("Ping", 0.0f, 0.5f);
    world.Step();
    EXPECT_EQ(r->pings, 1);  // first delay 0: the next delayed-call pass
    world.StepSeconds(1.0);
    // One call at once, then one at 0.5 s and one at 1.0 s.
    EXPECT_EQ(r->pings, 3);
    world.engine().time().timeScale = 0;
    world.StepSeconds(2.0);
    EXPECT_EQ(r->pings, 3);
}

TEST_F(InvokeTest, AnUnknownNameIsABrokenContract) {
    world.ExpectError("no method");
    r->Invoke("NoSuchThing", 0.1f);
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "no method 'NoSuchThing'"));
    EXPECT_FALSE(r->IsInvoking("NoSuchThing"));
}

TEST_F(InvokeTest, DestroyedTargetsDropTheirCalls) {
    r->Invoke("Ping", 0.1f);
    world.engine().Destroy(r->gameObject());
    world.StepSeconds(0.3);
    // Looks at the engine's own count, since the target is gone and can't be asked.
    EXPECT_EQ(world.engine().invokeCount(), 0u);
}

}  // namespace
