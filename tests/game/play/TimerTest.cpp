// The Time attack clock in the real level scene on the simulated clock: what it shows frame by
// frame, its exact end, the alert, the pause and the curtain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/state/SoundManager.h"
#include "game/play/Timer.h"
#include "tests/game/play/LevelCameraFixture.h"

using game::GameplayManager;
using game::GlobalVariables;
using game::Timer;
using namespace play_tests;

namespace {

class TimerTest : public LevelCameraFixture {
protected:
    void StartClock(float budget) {
        GlobalVariables::state.configuration.timeAttackModeTime = budget;
        StartPlay(GameplayManager::kTimeAttack);
        if (HasFatalFailure()) return;
        clock = dynamic_cast<Timer*>(game::LevelControler::Instance()->timeAttackTimerHolder.get());
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->timer);
    }
    std::string Text() const { return clock->timer->text(); }
    bool Over() const { return play->gamePaused && !GameplayManager::gameStarted; }

    Timer* clock = nullptr;
};

struct Shown {
    int frame;  // counted frames since the play started
    const char* text;
};

struct ClockCase {
    float budget;
    const char* before;          // during the curtain
    std::vector<Shown> shown;
    int lastFrame;               // the play ends in this counted frame
};

TEST_F(TimerTest, TheClockCountsDownAndEndsExactlyWhenItsBudgetIsSpent) {
    const ClockCase cases[] = {
        {120, "02:00", {{1, "01:59"}, {59, "01:59"}, {60, "01:58"}, {3599, "01:00"}, {3600, "00:59"},
                        {7140, "00:00"}, {7199, "00:00"}}, 7200},
        {150, "02:30", {{1, "02:29"}, {60, "02:28"}}, 9000},
        {59, "00:59", {{1, "00:58"}}, 3540},
        // A fractional budget shows whole seconds and lasts exactly its length.
        {59.9f, "00:59", {{1, "00:59"}, {53, "00:59"}, {54, "00:58"}}, 3594},
        {0.5f, "00:00", {{1, "00:00"}}, 30},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.budget);
        StartClock(c.budget);
        EXPECT_EQ(Text(), c.before);
        size_t next = 0;
        int frame = 0;
        while (!Over() && frame < c.lastFrame + 10) {
            world->Step();
            ++frame;
            if (next < c.shown.size() && c.shown[next].frame == frame) {
                EXPECT_EQ(Text(), c.shown[next].text) << "frame " << frame;
                ++next;
            }
            if (frame < c.lastFrame) {
                ASSERT_FALSE(Over()) << "over early, frame " << frame;
            }
        }
        EXPECT_EQ(next, c.shown.size());
        EXPECT_EQ(frame, c.lastFrame);
        EXPECT_TRUE(clock->gameOver);
        EXPECT_EQ(Text(), "00:00");
    }
}

TEST_F(TimerTest, ItDoesNotCountUnderTheCurtainNorWhileThePlayIsPaused) {
    GlobalVariables::state.configuration.timeAttackModeTime = 10;
    BuildLevel(GameplayManager::kTimeAttack);
    clock = dynamic_cast<Timer*>(game::LevelControler::Instance()->timeAttackTimerHolder.get());
    ASSERT_NE(clock, nullptr);
    while (!GameplayManager::gameStarted) {
        world->Step();
        ASSERT_EQ(Text(), "00:10");
        ASSERT_FLOAT_EQ(clock->timeAttackTimerImage->fillAmount(), 1);
    }
    // Five seconds, a long pause, five more seconds: the play ends on the 600th counted frame.
    int counted = 0;
    for (; counted < 300; ++counted) world->Step();
    const std::string atPause = Text();
    play->gamePaused = true;
    world->StepSeconds(30);
    EXPECT_EQ(Text(), atPause);
    EXPECT_NEAR(clock->remainingSeconds(), 5.0, 1e-6);
    play->gamePaused = false;
    while (!Over() && counted < 700) {
        world->Step();
        ++counted;
    }
    EXPECT_EQ(counted, 600);
}

TEST_F(TimerTest, TheAlertComesOnceWhenTheClockTurnsToFourSeconds) {
    StartClock(10);
    auto* alert = clock->gameObject()->GetChild(0)->GetComponent<engine::Animator>();
    ASSERT_NE(alert, nullptr);
    for (int frame = 1; frame < 300; ++frame) world->Step();
    EXPECT_EQ(Text(), "00:05");
    EXPECT_FALSE(clock->countDownFiveSec);
    world->Step();
    EXPECT_EQ(Text(), "00:04");
    EXPECT_TRUE(clock->countDownFiveSec);
    EXPECT_TRUE(alert->IsInState(Timer::kAlertState));
    // Once: played again from its start it would be back at time 0; it runs on instead.
    world->StepSeconds(1);
    EXPECT_TRUE(alert->IsInState(Timer::kAlertState));

    // A budget of 5 s or less alerts in the first counted frame.
    for (float budget : {5.0f, 3.0f}) {
        StartClock(budget);
        EXPECT_FALSE(clock->countDownFiveSec);
        world->Step();
        EXPECT_TRUE(clock->countDownFiveSec) << budget;
    }
}

// The alert is heard too, once, in the frame the clock turns to four seconds.
TEST_F(TimerTest, TheAlertSoundsOnceAsTheClockTurnsToFourSeconds) {
    StartClock(10);
    engine::GameObject* object = world->engine().CreateObject("Sounds");
    auto* sound = object->AddComponent<game::SoundManager>();
    auto* alert = object->CreateChild("LastFiveSeconds")->AddComponent<engine::AudioSource>();
    alert->SetClip(audio.MakeClip("last-five-seconds", 1.0));
    sound->soundLastFiveSeconds = alert;
    for (int frame = 1; frame < 300; ++frame) world->Step();
    EXPECT_EQ(Text(), "00:05");
    EXPECT_EQ(Starts(alert), 0);
    world->Step();
    EXPECT_EQ(Text(), "00:04");
    EXPECT_EQ(Starts(alert), 1);
    world->StepSeconds(2);
    EXPECT_EQ(Starts(alert), 1);
}

TEST_F(TimerTest, TheBarShowsTheShareLeftAndTheEndIsRequestedOnce) {
    StartClock(20);
    ASSERT_TRUE(clock->timeAttackTimer);
    ASSERT_TRUE(clock->timeAttackTimerImage);
    for (int i = 0; i < 600; ++i) world->Step();
    EXPECT_NEAR(clock->timeAttackTimerImage->fillAmount(), 0.5f, 1e-4f);
    while (!Over()) world->Step();
    EXPECT_FLOAT_EQ(clock->timeAttackTimerImage->fillAmount(), 0);
    EXPECT_TRUE(clock->gameoverCalled);
    // Were the play to run again, the clock would not end it a second time.
    play->gamePaused = false;
    GameplayManager::gameStarted = true;
    world->StepSeconds(2);
    EXPECT_FALSE(play->gamePaused);
    EXPECT_EQ(Text(), "00:00");
    EXPECT_FLOAT_EQ(clock->timeAttackTimerImage->fillAmount(), 0);
}

TEST_F(TimerTest, OtherModesHaveNoClock) {
    StartPlay(0);
    EXPECT_EQ(world->engine().FindIncludingInactive(GameplayManager::kTimeAttackClockPath), nullptr);
    EXPECT_FALSE(game::LevelControler::Instance()->timeAttackTimerHolder);
}

TEST(TimerText, MinutesAndSecondsWithLeadingZeros) {
    EXPECT_EQ(Timer::FormatClock(1, 59), "01:59");
    EXPECT_EQ(Timer::FormatClock(12, 5), "12:05");
    EXPECT_EQ(Timer::FormatClock(0, 59.9f), "00:59");
    EXPECT_EQ(Timer::FormatClock(-1, 59), "00:00");
}

}  // namespace
