/*
 * Pays a daily login reward when the menu starts and animates it on request. Start reads the saved
 * streak and reference date, has Compare turn the two calendar dates into a verdict, and on a
 * payable day passes the new streak day to ShowDailyReward, which changes the balance. Collect
 * pays nothing: it only runs the moneyCounter routine, which counts the shown number from the
 * balance noted before payment and then closes the pop-up. The streak is static and shared by
 * these steps, and StoreNow is the one place that writes the reference date.
 */
#include "game/menu/DailyRewards.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "engine/ui/CanvasGroup.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/StateServices.h"

namespace game {

namespace {

using G = GlobalVariables;
using engine::PlayerPrefs;

// The C library counts years from 1900 and months from 0, hence the two corrections: tm_year 124
// with tm_mon 0 becomes January 2024.
LocalDateTime SystemClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysOf(const LocalDateTime& d) {
    using namespace std::chrono;
    // Only the date enters the count, so 23:59 and 00:01 the next morning are one day apart, and
    // 31 December to 1 January is also a gap of 1.
    return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}}
        .time_since_epoch()
        .count();
}

// Start gives every marker this alpha; SetActiveDay raises the lit one to 1.
constexpr float kMarkerDim = 0.45f;

}  // namespace

int DailyRewards::LevelReward = 0;
std::function<LocalDateTime()> DailyRewards::clock = SystemClock;

// The routine is registered through the same kMoneyCounter constant that Collect starts it with,
// so the two names cannot drift apart.
const engine::ClassTable& DailyRewards::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("Collect", &DailyRewards::Collect)
                                  .Method("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay)
                                  .Method("SetActiveDay", &DailyRewards::SetActiveDay)
                                  .Coroutine(kMoneyCounter);
    return table;
}

// Restoring the clock matters as much as the streak: a replaced clock would otherwise carry over
// past the reset.
void DailyRewards::ResetStatics() {
    LevelReward = 0;
    clock = SystemClock;
}

namespace {
// The bool exists only so that the registration runs during static initialisation; nothing reads
// it.
[[maybe_unused]] const bool kResetWithTheState = StateServices::AddResetAbove(&DailyRewards::ResetStatics);
}  // namespace

// A gap of zero or below falls through to Nothing, so setting the clock back neither pays nor
// breaks the streak.
DailyRewards::Change DailyRewards::Compare(const LocalDateTime& stored, const LocalDateTime& today) {
    const long gap = DaysOf(today) - DaysOf(stored);
    if (gap == 1) return Change::NextDay;
    if (gap >= 2) return Change::Restart;
    return Change::Nothing;
}

// Zero padding gives 19 characters for a four-digit year, the exact length and separator positions
// Parse insists on. Change both together.
std::string DailyRewards::Format(const LocalDateTime& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.year, m.month, m.day, m.hour, m.minute, m.second);
    return text;
}

std::optional<LocalDateTime> DailyRewards::Parse(const std::string& text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Checking each character first refuses signs and spaces, such as "+5", before the number is
    // converted.
    auto field = [&text](size_t at, size_t length) -> std::optional<int> {
        for (size_t i = at; i < at + length; ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
        return engine::ParseInt(std::string_view(text).substr(at, length));
    };
    const auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*mo)},
                                           std::chrono::day{static_cast<unsigned>(*d)}};
    // ok() refuses dates that don't exist, such as 2023-02-29. The time fields need only upper
    // limits because digits alone cannot form a negative number.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return LocalDateTime{*y, *mo, *d, *h, *mi, *s};
}

void DailyRewards::StoreNow() {
    timeQuitString = Format(clock());
    PlayerPrefs::SetString(kQuitTimeKey, timeQuitString);
    PlayerPrefs::Save();
}

void DailyRewards::Start() {
    rewardCompleted = false;
    // Must be taken before ShowDailyReward adds the coins, since moneyCounter counts up from this
    // value.
    moneyBeforeAmount = G::state.progress.coins;
    if (moneyText) moneyText->SetText(engine::FormatInt(G::state.progress.coins));
    for (size_t i = 0; i < days.size(); ++i) {
        if (!days[i]) continue;
        if (engine::GameObject* number = days[i]->Find("NumberTextHolder/NumberText"))
            if (auto* text = number->GetComponent<engine::Text>()) text->SetText(engine::FormatInt(DailyRewardAmount[i]));
        if (auto* group = days[i]->GetComponent<engine::CanvasGroup>()) group->SetAlpha(kMarkerDim);
    }

    if (PlayerPrefs::HasKey(kLevelRewardKey)) {
        LevelReward = PlayerPrefs::GetInt(kLevelRewardKey);
    } else {
        LevelReward = 0;
        PlayerPrefs::SetInt(kLevelRewardKey, 0);
        PlayerPrefs::Save();
    }
    // On a first run the reference becomes now, so the comparison below finds no gap and the first
    // reward comes on a later day.
    if (!PlayerPrefs::HasKey(kQuitTimeKey)) StoreNow();
    lastPlayDate = PlayerPrefs::GetString(kQuitTimeKey);

    // Checked before anything else uses the streak, because it later becomes an array index.
    if (LevelReward < 0 || LevelReward > 6) {
        engine::Log::Warning("The stored reward streak " + engine::FormatInt(LevelReward) +
                             " is not a day of the week; it starts over and nothing is paid today");
        LevelReward = 0;
        PlayerPrefs::SetInt(kLevelRewardKey, 0);
        StoreNow();
        return;
    }
    const auto stored = Parse(lastPlayDate);
    if (!stored) {
        engine::Log::Warning("The stored reward date \"" + lastPlayDate.substr(0, 40) +
                             "\" cannot be read; it is set to now and nothing is paid today");
        StoreNow();
        return;
    }
    switch (Compare(*stored, clock())) {
        case Change::Nothing: return;
        // Day 5 leads to 6, and 6 wraps to 1; a streak of 0 also becomes 1.
        case Change::NextDay: LevelReward = LevelReward < 6 ? LevelReward + 1 : 1; break;
        case Change::Restart: LevelReward = 1; break;
    }
    LevelSelectControler* registry = LevelSelectControler::Instance();
    if (registry && registry->menuManager && popUp && !registry->menuManager->ShowPopUpMenu(popUp.get()))
        engine::Log::Info("The daily reward's pop-up waits behind another; the coins are paid all the same");
    SetActiveDay(LevelReward);
    // Both paying cases leave the streak between 1 and 6, so the index is 0 to 5.
    if (days[static_cast<size_t>(LevelReward - 1)])
        if (auto* animator = days[static_cast<size_t>(LevelReward - 1)]->GetComponent<engine::Animator>())
            animator->Play("DailyRewardDay", 0, 0);
    // The day's streak, its coins and the date they were paid on reach the disk together: a kill
    // leaves all of the payment or none of it.
    PlayerPrefs::OneSave oneSave;
    PlayerPrefs::SetInt(kLevelRewardKey, LevelReward);
    PlayerPrefs::Save();
    // Has to run while oneSave is still in scope, as the coins and the date are written in here.
    ShowDailyReward(LevelReward);
}

void DailyRewards::SetActiveDay(int dayNumber) {
    if (dayNumber < 1 || dayNumber > static_cast<int>(days.size()) || !days[static_cast<size_t>(dayNumber - 1)]) return;
    if (auto* group = days[static_cast<size_t>(dayNumber - 1)]->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
}

// Days count from 1 and the table from 0: day 3 pays entry 2, 150 coins.
void DailyRewards::ShowDailyReward(int currentDayReward) {
    if (currentDayReward < 1 || currentDayReward > static_cast<int>(DailyRewardAmount.size())) return;
    G::state.progress.coins += DailyRewardAmount[static_cast<size_t>(currentDayReward - 1)];
    PlayerPrefs::SetInt(prefs::kCoins, G::state.progress.coins);
    // Paid for today: the next start of the menu on this day compares against now.
    StoreNow();
    if (LevelSelectControler* registry = LevelSelectControler::Instance(); registry && registry->coinsNumber)
        registry->coinsNumber->SetText(engine::FormatInt(G::state.progress.coins));
    SetActiveDay(currentDayReward);
}

void DailyRewards::Collect() {
    // The flag keeps a second press from starting a second count-up, and the streak test keeps the
    // index below from becoming -1.
    if (rewardCompleted || LevelReward < 1) return;
    rewardCompleted = true;
    StartCoroutine(kMoneyCounter, DailyRewardAmount[static_cast<size_t>(LevelReward - 1)]);
}

engine::Routine DailyRewards::moneyCounter(int kolicina) {
    int current = moneyBeforeAmount;
    const int target = moneyBeforeAmount + kolicina;
    // A tenth of the amount per step, at least 1 so the loop always advances. From 120 with 50
    // coins the step is 5: ten steps show 125 up to 170, then the next pass ends the count.
    const int step = std::max(1, kolicina / 10);
    for (;;) {
        // Reaching or passing the target ends it, so an amount that is no multiple of ten ends too.
        if (current >= target) {
            if (moneyText) moneyText->SetText(engine::FormatInt(target));
            StoreNow();
            co_await engine::WaitForSeconds{kLeaveDelaySeconds};
            ClosePopUp();
            co_return;
        }
        current += step;
        if (moneyText) moneyText->SetText(engine::FormatInt(std::min(current, target)));
        co_await engine::WaitForSeconds{kCountStepSeconds};
    }
}

void DailyRewards::HideAfterSixtDay() { ClosePopUp(); }

void DailyRewards::ClosePopUp() {
    LevelSelectControler* registry = LevelSelectControler::Instance();
    if (registry && registry->menuManager && popUp) registry->menuManager->ClosePopUpMenu(popUp.get());
}

// Leaving the app moves the reference too, so the gap at the next start runs from the last time it
// was left, not from the last payment.
void DailyRewards::OnApplicationPause(bool paused) {
    if (paused) StoreNow();
}

void DailyRewards::OnApplicationQuit() { StoreNow(); }

}  // namespace game
