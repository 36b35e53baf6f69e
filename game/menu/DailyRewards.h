#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Text.h"
#include "game/state/PreferenceKeys.h"

namespace game {

// A moment of the device's local clock.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// The daily login reward of the main menu. At every start of the menu it compares today's local
// date with the reference date stored when the app was last left or the last reward was paid:
// on the very next calendar day the streak advances (days 1 to 6, then 1 again), that day's coins
// are credited at once and the pop-up comes in with the day's marker lit; after a gap the streak
// starts over at day 1; on the same day, or with the clock set back, nothing happens. The pop-up's
// collect button counts its coin number up to the new balance and sends the pop-up away.
//
// The reference date moves on whenever the app is paused or quits and whenever a reward is paid,
// so a day pays once however often the menu opens. It is stored in one fixed, locale-free form;
// a stored date that cannot be read, or a streak outside 0 to 6, pays nothing and is rewritten.
class DailyRewards : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::array<int, 7> DailyRewardAmount{50, 100, 150, 200, 250, 300, 500};
    static constexpr std::string_view kLevelRewardKey = prefs::kLevelReward;
    static constexpr std::string_view kQuitTimeKey = prefs::kQuitTime;
    static constexpr float kCountStepSeconds = 0.07f;
    static constexpr float kLeaveDelaySeconds = 0.2f;

    // The streak day of the present pop-up: 0 before any reward, else 1 to 6.
    static int LevelReward;
    // The device's local date and time; tests put their own clock here.
    static std::function<LocalDateTime()> clock;

    // ---- Set with the scene.
    engine::Ref<engine::GameObject> popUp;
    engine::Ref<engine::Text> moneyText;
    // The seven markers "Day1" to "Day7" of the pop-up.
    std::array<engine::Ref<engine::GameObject>, 7> days;

    bool rewardCompleted = false;
    int moneyBeforeAmount = 0;
    std::string lastPlayDate;
    std::string timeQuitString;

    enum class Change { Nothing, NextDay, Restart };
    // The calendar's answer: the day after `stored` is the next day; later days start over; the
    // same day or an earlier one (a clock set back) changes nothing.
    static Change Compare(const LocalDateTime& stored, const LocalDateTime& today);
    // "YYYY-MM-DD HH:MM:SS", whatever the device's language.
    static std::string Format(const LocalDateTime& moment);
    // None for a text that is not that form or not a real date.
    static std::optional<LocalDateTime> Parse(const std::string& text);

    void SetActiveDay(int dayNumber);
    // Credits day `currentDayReward`'s coins and moves the reference date to now.
    void ShowDailyReward(int currentDayReward);
    // The collect button: one count-up per scene.
    void Collect();
    engine::Routine moneyCounter(int kolicina);
    // The pop-up leaves without the count-up.
    void HideAfterSixtDay();

    static void ResetStatics();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void StoreNow();
    void ClosePopUp();

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kMoneyCounter = engine::Named("moneyCounter", &DailyRewards::moneyCounter);
};

}  // namespace game
