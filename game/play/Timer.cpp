#include "game/play/Timer.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// Hundredths at or below this count as none left: whole frames of 1/60 s never sum to exactly
// 100, and a budget read as a float is off by a few millionths of a second; neither may end a
// second a frame late. A tenth of a millisecond is far below a frame.
constexpr double kCrumb = 1e-2;

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

engine::Ref<Timer> Timer::instance;

const engine::ClassTable& Timer::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kHideUnlessTimeAttack);
    return table;
}

void Timer::Load(float budgetSeconds) {
    const auto [m, s] = GameplayManager::ClockStart(budgetSeconds);
    minutes = m;
    seconds = s;
}

double Timer::remainingSeconds() const {
    if (minutes < 0) return 0;
    return (static_cast<double>(minutes) * 60 + seconds) + miliseconds_ / 100;
}

std::string Timer::FormatClock(float minutes, float seconds) {
    if (minutes < 0) return "00:00";
    return TwoDigits(static_cast<int>(std::floor(minutes))) + ":" + TwoDigits(static_cast<int>(std::floor(seconds)));
}

void Timer::Awake() {
    gamePaused = false;
    gameoverCalled = false;
    gameOver = false;
    countDownFiveSec = false;
    instance = this;
}

void Timer::Start() { StartCoroutine(kHideUnlessTimeAttack); }

engine::Routine Timer::HideUnlessTimeAttack() {
    co_await engine::EndOfFrame{};
    GameplayManager* play = GameplayManager::gameplayManager.get();
    const int mode = play ? play->gameMode : GlobalVariables::state.selection.gameMode;
    if (!TraitsOf(mode).clock && timer) timer->gameObject()->SetActive(false);
}

void Timer::Update() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    const bool running = play && play->traits().clock && GameplayManager::gameStarted && !play->gamePaused;
    if (!running) {
        // Until the play starts the clock shows the whole budget.
        if (!counting_ && timer) timer->SetText(FormatClock(minutes, seconds));
        return;
    }
    Count(engine::Time::deltaTime());
    Show();
}

void Timer::Count(float deltaSeconds) {
    if (!counting_) {
        // The budget's fraction of a second goes into the hundredths, so that a budget such as
        // 59.9 s shows whole seconds and lasts exactly 59.9 s.
        budget_ = static_cast<double>(minutes) * 60 + seconds;
        const float whole = std::floor(seconds);
        miliseconds_ = (static_cast<double>(seconds) - whole) * 100;
        seconds = whole;
        counting_ = true;
    }
    miliseconds_ -= 100.0 * deltaSeconds;
    // Each second taken carries the frame's overshoot into the next one.
    while (miliseconds_ <= kCrumb && minutes >= 0) {
        if (seconds <= 0) {
            minutes -= 1;
            seconds = 59;
        } else {
            seconds -= 1;
        }
        if (minutes < 0) {
            seconds = 0;
            miliseconds_ = 0;
            break;
        }
        miliseconds_ += 100;
    }

    if (timeAttackTimer && timeAttackTimerImage && budget_ > 0) {
        const double remaining = miliseconds_ + (static_cast<double>(minutes) * 60 + seconds) * 100;
        if (remaining > 0) timeAttackTimerImage->SetFillAmount(static_cast<float>(remaining / (budget_ * 100)));
    }
    secondsString = TwoDigits(static_cast<int>(seconds));
    if (minutes >= 0 && seconds < kAlertSeconds && minutes < 1 && !countDownFiveSec) {
        countDownFiveSec = true;
        if (gameObject()->childCount() > 0)
            if (auto* animator = gameObject()->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play(kAlertState, 0, 0);
        if (SoundManager* sound = SoundManager::Instance()) sound->Play_LastFiveSeconds();
    }
    milisecondsString = TwoDigits(static_cast<int>(miliseconds_));
}

void Timer::Show() {
    if (timer) timer->SetText(FormatClock(minutes, seconds));
    if (minutes >= 0) return;
    if (timeAttackTimer && timeAttackTimerImage) timeAttackTimerImage->SetFillAmount(0);
    if (gameoverCalled) return;
    gameOver = true;
    gameoverCalled = true;
    if (GameplayManager* play = GameplayManager::gameplayManager.get()) play->GameOver();
}

}  // namespace game
