#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/state/LevelClock.h"

namespace game {

// The Time attack clock: counts the play's budget down in minutes, seconds and hundredths, shows
// "mm:ss", fills an optional bar with the share of time left, sounds a five-second alert once,
// and when the time is spent shows "00:00" and ends the play, once.
//
// It counts only while the play runs: from the end of the loading curtain (after a Time attack
// tutorial has handed the play back), never while the play is paused. The overshoot of each
// frame past a whole second is carried into the next, so the play ends in the very frame its
// budget is used up.
class Timer : public LevelClock {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kAlertState = "TimerEndAlert";
    // The alert comes once, when fewer than this many seconds are left.
    static constexpr float kAlertSeconds = 5;

    // The last clock made.
    static engine::Ref<Timer> instance;

    engine::Ref<engine::Text> timer;
    // Whole minutes left, and seconds left within the minute; the set-up loads the budget here
    // (see Load). A fractional budget keeps its fraction in the seconds until counting starts.
    float minutes = 0;
    float seconds = 0;
    bool gameOver = false;
    bool gameoverCalled = false;
    bool gamePaused = false;
    bool countDownFiveSec = false;
    // Whether the clock drives the fill image.
    bool timeAttackTimer = false;
    engine::Ref<engine::Image> timeAttackTimerImage;

    // Loads a budget the way the set-up does: whole minutes, and the rest in seconds.
    void Load(float budgetSeconds) override;
    // Time left, seconds.
    double remainingSeconds() const;
    // Hundredths left within the current second.
    double miliseconds() const { return miliseconds_; }
    // "mm:ss" for minutes and whole seconds, each with a leading 0 below 10; "00:00" once spent.
    static std::string FormatClock(float minutes, float seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine HideUnlessTimeAttack();
    void Count(float deltaSeconds);
    void Show();

    // Kept in double so whole frames add up to whole seconds exactly enough to end on time.
    double miliseconds_ = 0;
    bool counting_ = false;
    double budget_ = 0;
    std::string secondsString;
    std::string milisecondsString;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kHideUnlessTimeAttack = engine::Named("HideUnlessTimeAttack", &Timer::HideUnlessTimeAttack);
};

}  // namespace game
