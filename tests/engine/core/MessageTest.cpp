/*
 * Checks messages addressed by object name, method name and text. Posting only queues them; the
 * next step delivers them, so tests post, step, and then read the journal, the fields or the log.
 * The last test calls the same named methods directly, without the queue.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestComponents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;

namespace {

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::Clear();
        world.Build([this](Scene& s) {
            GameObject* o = s.CreateObject("KestrovaCMS");
            first = o->AddComponent<Recorder>();
            // A second recorder on the same object shows that one message reaches both components.
            second = o->AddComponent<Recorder>();
            GameObject* hidden = s.CreateObject("Hidden");
            hidden->AddComponent<Recorder>();
            hidden->SetActive(false);
        });
        world.Step();
        // Clears the lifecycle lines left by the build and the first step, so later comparisons
        // hold message calls alone.
        Journal::Clear();
    }
    TestWorld world;
    Recorder* first = nullptr;
    Recorder* second = nullptr;
};

TEST_F(MessageTest, MessagesArriveAtTheStartOfTheNextFrameInOrderToEveryComponent) {
    world.PostMessage("KestrovaCMS", "TakeText", "off");
    world.PostMessage("KestrovaCMS", "TakeText", "on");
    EXPECT_TRUE(Journal::lines().empty());  // never inside the posting call
    world.Step();
    // Both components receive "off" before either receives "on", so delivery goes message by
    // message.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"KestrovaCMS.TakeText:off", "KestrovaCMS.TakeText:off",
                                                          "KestrovaCMS.TakeText:on", "KestrovaCMS.TakeText:on"}));
}

TEST_F(MessageTest, InactiveObjectsReceiveMessages) {
    world.PostMessage("Hidden", "Ping");
    world.Step();
    EXPECT_EQ(Journal::lines(), std::vector<std::string>{"Hidden.Ping"});
}

TEST_F(MessageTest, UnknownObjectsAndMethodsAreDroppedWithAWarning) {
    world.PostMessage("Nobody", "Ping");
    world.PostMessage("KestrovaCMS", "Nothing");
    world.Step();
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "no object named 'Nobody'"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "has no such method"));
}

TEST_F(MessageTest, TextArgumentsAreReadAsNumbersWhenTheMethodWantsOne) {
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    // A sign is accepted, but trailing letters, empty text and a number too large for an int are
    // refused with a warning.
    for (const Case& c : {Case{"42", true, 42}, Case{"-7", true, -7}, Case{"+60", true, 60}, Case{"4x", false, 0},
                          Case{"", false, 0}, Case{"99999999999", false, 0}}) {
        SCOPED_TRACE(c.text);
        // Both resets matter: a refused call leaves the 0 in place, and an old warning can't
        // satisfy the log check.
        first->lastInt = 0;
        world.ClearLog();
        world.PostMessage("KestrovaCMS", "TakeInt", c.text);
        world.Step();
        EXPECT_EQ(first->lastInt, c.value);
        EXPECT_EQ(world.LogContains(LogLevel::Warning, "does not fit"), !c.accepted);
    }
}

TEST_F(MessageTest, DelayedCallsAndButtonsUseTheSameTable) {
    EXPECT_TRUE(first->CallMethod("Ping"));
    EXPECT_FALSE(first->CallMethod("Pong"));
    // Runs at once, without a step, and reaches the second recorder too.
    EXPECT_TRUE(first->gameObject()->SendMessage("TakeText", std::string("hi")));
    EXPECT_EQ(second->lastText, "hi");
}

}  // namespace
