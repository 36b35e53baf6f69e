/*
 * Checks the daily reward in two layers: the date rule and stored text form on their own, then
 * whole visits to the main menu on a clock the test moves. A fixture test sets `now`, opens the
 * menu and compares coins, the pop-up on show and the stored preferences. The reward is paid while
 * the menu opens; the collect button plays the count-up and closes the pop-up, so coins are
 * measured around the opening, not the tap. Each visit builds on the streak and date stored by the
 * one before, which is why several tests begin with an unpaid first visit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>
#include <string>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menu/DailyRewards.h"
#include "game/state/GlobalVariables.h"
#include "tests/game/menu/MapFixture.h"

namespace {

using game::DailyRewards;
using game::LocalDateTime;
using G = game::GlobalVariables;
using Change = DailyRewards::Change;

// Minutes and seconds are zero, so a date built with hour 9 is stored with the time "09:00:00".
LocalDateTime Date(int y, int m, int d, int hour = 12) { return {y, m, d, hour, 0, 0}; }

// Adds whole calendar days and keeps the time of day: 31 March plus 1 gives 1 April at the same
// hour.
LocalDateTime AddDays(const LocalDateTime& t, int days) {
    using namespace std::chrono;
    // Converting to sys_days turns the date into a plain day count, so month lengths and leap
    // years come out right after the addition.
    const year_month_day ymd{sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}} +
                             std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), t.hour, t.minute, t.second};
}

// The rule counts calendar days, not elapsed hours: 23:00 to 0:00 is one hour yet NextDay, while
// 08:00 to 22:00 on one date is Nothing. An earlier date also gives Nothing, so a clock set back
// neither pays nor breaks the streak.
TEST(DailyRewardDates, TheNextCalendarDayAdvancesALaterOneStartsOverAndNoneBeforeChangesNothing) {
    struct Case {
        const char* what;
        LocalDateTime stored, today;
        Change change;
    };
    // Several pairs would fool a shortcut. 30 January to 1 February looks consecutive if a month
    // change landing on day 1 is enough, and 14 March 2026 to 15 March 2025 does if the year is
    // ignored.
    const Case cases[] = {
        {"the next day in a month", Date(2026, 3, 14), Date(2026, 3, 15), Change::NextDay},
        {"late at night, then early", Date(2026, 3, 14, 23), Date(2026, 3, 15, 0), Change::NextDay},
        {"the same day", Date(2026, 3, 14, 8), Date(2026, 3, 14, 22), Change::Nothing},
        {"a day missed", Date(2026, 3, 14), Date(2026, 3, 16), Change::Restart},
        {"31 January to 1 February", Date(2026, 1, 31), Date(2026, 2, 1), Change::NextDay},
        {"30 January to 1 February", Date(2026, 1, 30), Date(2026, 2, 1), Change::Restart},
        {"30 April to 1 May", Date(2026, 4, 30), Date(2026, 5, 1), Change::NextDay},
        {"28 February to 1 March", Date(2026, 2, 28), Date(2026, 3, 1), Change::NextDay},
        {"28 February to 1 March in a leap year misses the 29th", Date(2028, 2, 28), Date(2028, 3, 1), Change::Restart},
        {"29 February to 1 March", Date(2028, 2, 29), Date(2028, 3, 1), Change::NextDay},
        {"31 December to 1 January", Date(2026, 12, 31), Date(2027, 1, 1), Change::NextDay},
        {"31 March to 1 January of the next year", Date(2026, 3, 31), Date(2027, 1, 1), Change::Restart},
        {"15 March to 2 April", Date(2026, 3, 15), Date(2026, 4, 2), Change::Restart},
        {"the clock set back a day", Date(2026, 3, 14), Date(2026, 3, 13), Change::Nothing},
        {"the clock set back a year", Date(2026, 3, 14), Date(2025, 3, 15), Change::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyRewards::Compare(c.stored, c.today), c.change) << c.what;
}

TEST(DailyRewardDates, TheStoredFormIsFixedAndOnlyARealDateReadsBack) {
    // Single-digit fields with different values, so a lost leading zero or two swapped fields
    // would show in the text.
    const LocalDateTime t{2026, 2, 3, 4, 5, 6};
    EXPECT_EQ(DailyRewards::Format(t), "2026-02-03 04:05:06");
    const auto back = DailyRewards::Parse("2026-02-03 04:05:06");
    ASSERT_TRUE(back);
    EXPECT_EQ(DailyRewards::Format(*back), "2026-02-03 04:05:06");
    // The entries break different rules: field order, a day or month that doesn't exist, hour 24,
    // the separator, a trailing space. "+026" keeps the length right and would pass a number
    // reader that accepts a sign.
    for (const char* bad : {"", "garbage", "03/02/2026 04:05:06", "2026-02-30 04:05:06", "2026-13-01 00:00:00",
                            "2026-02-03 24:00:00", "2026-02-03T04:05:06", "+026-02-03 04:05:06", "2026-02-03 04:05:06 "})
        EXPECT_FALSE(DailyRewards::Parse(bad)) << bad;
}

// The main menu on a clock of the test's own, one start of the menu per day.
class DailyRewardsTest : public menu_tests::MapFixture {
protected:
    // The clock is replaced before Boot, so dates read from there on come from the test. The
    // lambda captures the fixture and reads `now` at each call, so assigning `now` is enough to
    // move time.
    void SetUp() override {
        MapFixture::SetUp();
        DailyRewards::clock = [this] { return now; };
        Boot();
    }
    void OpenMenu() { MapFixture::OpenMenu(1.1); }
    // Looked up afresh on each call because opening the menu again brings a new component; a kept
    // pointer would go stale. A menu must be open.
    DailyRewards& Rewards() { return *world().engine().FindFirst<DailyRewards>(); }
    engine::GameObject* CollectButton() { return Rewards().popUp->Find("AnimationHolder/Body/CollectButton"); }
    std::string Shown() { return Rewards().moneyText->text(); }
    // Days count from 1 here and from 0 in the vector: Marker(1) reads days[0]. An alpha of 1
    // means lit.
    float Marker(int day) {
        return Rewards().days[static_cast<size_t>(day - 1)]->GetComponent<engine::CanvasGroup>()->alpha();
    }
    // A day's visit: the menu opens; a reward on show is collected by its button.
    int Visit() {
        // Read before the menu opens, since the payment happens during the opening. `paid` is
        // taken before the tap, so it covers the opening alone.
        const int before = G::state.progress.coins;
        OpenMenu();
        const int paid = G::state.progress.coins - before;
        // An unpaid visit shows no pop-up and has no button to press.
        if (CurrentPopUp() == "DailyRewards") {
            TapObject(CollectButton());
            world().StepSeconds(2);
        }
        return paid;
    }

    // The expected strings such as "2026-03-10 09:00:00" follow from this start and must change
    // with it.
    LocalDateTime now = Date(2026, 3, 10, 9);
};

// With no stored date there is nothing to compare, so no coins and no pop-up; the date is still
// written so that the next day can pay.
TEST_F(DailyRewardsTest, TheFirstStartPaysNothingAndKeepsToday) {
    const int coins = G::state.progress.coins;
    OpenMenu();
    EXPECT_EQ(G::state.progress.coins, coins);
    EXPECT_EQ(CurrentPopUp(), "");
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DailyRewards::kLevelRewardKey, -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(DailyRewards::kQuitTimeKey), "2026-03-10 09:00:00");
    // The markers show the table's amounts.
    EXPECT_EQ(Rewards().days[0]->Find("NumberTextHolder/NumberText")->GetComponent<engine::Text>()->text(), "50");
    EXPECT_EQ(Rewards().days[6]->Find("NumberTextHolder/NumberText")->GetComponent<engine::Text>()->text(), "500");
}

// The opening visit only sets the reference date; the eight paid days follow it.
TEST_F(DailyRewardsTest, EightDaysInARowPayTheTableAndGoRoundAfterTheSixth) {
    Visit();
    const int expected[] = {50, 100, 150, 200, 250, 300, 50, 100};
    for (int d = 0; d < 8; ++d) {
        now = AddDays(now, 1);
        SCOPED_TRACE(d + 1);
        EXPECT_EQ(Visit(), expected[d]);
        // The streak runs 1 to 6 and then restarts: d = 5 gives 6, d = 6 gives 1 and d = 7 gives
        // 2.
        EXPECT_EQ(DailyRewards::LevelReward, d < 6 ? d + 1 : d - 5);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), G::state.progress.coins);
    }
    // A missed day starts over.
    now = AddDays(now, 2);
    // The streak stood at 2, so carrying on would have paid 150; 50 proves the restart.
    EXPECT_EQ(Visit(), 50);
    EXPECT_EQ(DailyRewards::LevelReward, 1);
}

TEST_F(DailyRewardsTest, ADayPaysOnceHoweverOftenTheMenuOpens) {
    Visit();
    now = AddDays(now, 1);
    // Paid on opening, before collect: then off to a level and back, the same day, not collected.
    const int coins = G::state.progress.coins;
    OpenMenu();
    EXPECT_EQ(G::state.progress.coins, coins + 50);
    EXPECT_EQ(CurrentPopUp(), "DailyRewards");
    // The level is loaded directly, so the selection the map would have made is set by hand.
    G::state.selection.gameMode = 0;
    G::state.selection.locationIndex = 1;
    world().LoadScene("Level");
    world().StepSeconds(1);
    ASSERT_EQ(Active(), "Level");
    // Later on the same date: the clock has moved but the calendar day has not.
    now.hour = 20;
    OpenMenu();
    ASSERT_EQ(Active(), "MainMenu");
    EXPECT_EQ(G::state.progress.coins, coins + 50) << "paid again on the same day";
    EXPECT_EQ(CurrentPopUp(), "");
}

TEST_F(DailyRewardsTest, CollectCountsUpInTenStepsThenThePopUpLeavesAndASecondPressDoesNothing) {
    Visit();
    now = AddDays(now, 1);
    const int before = G::state.progress.coins;
    OpenMenu();
    ASSERT_EQ(CurrentPopUp(), "DailyRewards");
    // The pop-up's own text starts from the old balance, although the coins are already paid.
    EXPECT_EQ(Shown(), std::to_string(before));
    EXPECT_FLOAT_EQ(Marker(1), 1.0f) << "the day paid is lit";
    EXPECT_LT(Marker(2), 1.0f);
    EXPECT_EQ(R().coinsNumber->text(), std::to_string(before + 50)) << "the counter shows the new balance at once";
    // Moved between opening and collecting, so the 18:00 stored at the end can only come from the
    // collect.
    now.hour = 18;
    TapObject(CollectButton());
    TapObject(CollectButton());
    // 0.35 s falls inside the count: some steps are done, but not all ten.
    world().StepSeconds(0.35);
    const int halfway = std::stoi(Shown());
    EXPECT_GT(halfway, before);
    EXPECT_LT(halfway, before + 50);
    // A tenth of 50 is 5, so any value on the way lies a multiple of 5 above the start.
    EXPECT_EQ((halfway - before) % 5, 0) << "steps of a tenth";
    world().StepSeconds(0.5);
    EXPECT_EQ(Shown(), std::to_string(before + 50));
    EXPECT_EQ(engine::PlayerPrefs::GetString(DailyRewards::kQuitTimeKey), "2026-03-11 18:00:00");
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentPopUp(), "");
    EXPECT_EQ(G::state.progress.coins, before + 50) << "collect pays nothing more";
}

// A store that notes, at every save, what a day's payment writes: what the disk would hold if the
// app were killed right after that save.
class PaymentSaves final : public engine::Preferences {
public:
    // One snapshot per save, in call order; -1 or an empty date stands for a missing key.
    struct Saved {
        int streak;
        int coins;
        std::string date;
    };
    std::vector<Saved> saved;

    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override { return inner.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override { return inner.GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner.GetString(key, fallback);
    }
    void SetInt(std::string_view key, std::int32_t value) override { inner.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner.SetString(key, value); }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    bool Save() override {
        // Taken before forwarding, so it holds exactly what was set when Save was called, whatever
        // Save returns.
        saved.push_back({inner.GetInt(DailyRewards::kLevelRewardKey, -1), inner.GetInt("Coins", -1),
                         inner.GetString(DailyRewards::kQuitTimeKey, "")});
        return inner.Save();
    }

private:
    engine::MemoryPreferences inner;
};

TEST_F(DailyRewardsTest, TheDaysStreakCoinsAndDateReachTheDiskInOneSave) {
    Visit();
    const int coins = G::state.progress.coins;
    auto store = std::make_unique<PaymentSaves>();
    // The new store takes over the streak, date and coins of the old one, so the next day still
    // counts as the second visit.
    store->SetInt(DailyRewards::kLevelRewardKey, engine::PlayerPrefs::GetInt(DailyRewards::kLevelRewardKey));
    store->SetString(DailyRewards::kQuitTimeKey, engine::PlayerPrefs::GetString(DailyRewards::kQuitTimeKey));
    store->SetInt("Coins", coins);
    store->SetInt("TutorialCompletedRegular", 1);
    // Taken before std::move empties `store`; it is usable while the store stays installed.
    PaymentSaves* saves = store.get();
    engine::PlayerPrefs::Install(std::move(store));

    now = AddDays(now, 1);
    OpenMenu();
    ASSERT_EQ(G::state.progress.coins, coins + 50);
    bool paid = false;
    for (const PaymentSaves::Saved& s : saves->saved) {
        // The first visit left the streak at 0, so 1 marks a save made after the payment.
        const bool advanced = s.streak == 1;
        paid |= advanced;
        // Comparing two truth values catches both halves of a split payment: coins without the
        // streak, and the streak without the coins.
        EXPECT_EQ(s.coins == coins + 50, advanced) << "streak " << s.streak << ", coins " << s.coins;
        EXPECT_EQ(s.date == "2026-03-11 09:00:00", advanced) << s.date;
    }
    // Without this the loop would also pass if no save contained the payment.
    EXPECT_TRUE(paid);
}

TEST_F(DailyRewardsTest, GoingToTheBackgroundMovesTheReferenceDate) {
    OpenMenu();
    now = AddDays(now, 1);
    // No menu opens after the date change, so the pause and resume alone must have stored the new
    // date.
    world().engine().ApplicationPause(true);
    world().engine().ApplicationPause(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString(DailyRewards::kQuitTimeKey), "2026-03-11 09:00:00");
}

TEST_F(DailyRewardsTest, AnUnreadableDateOrAStreakOutOfRangePaysNothingAndIsRewritten) {
    struct Case {
        const char* what;
        std::string date;
        int streak;
    };
    // The last two dates are yesterday's, which would pay with a valid streak; only the streak
    // stands in the way.
    const Case cases[] = {{"a date in another form", "Tuesday, 10 March 2026", 2},
                          {"garbage", "\x01\x02??", 3},
                          {"a streak of nine", "2026-03-09 09:00:00", 9},
                          {"a negative streak", "2026-03-09 09:00:00", -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::SetString(DailyRewards::kQuitTimeKey, c.date);
        engine::PlayerPrefs::SetInt(DailyRewards::kLevelRewardKey, c.streak);
        const int coins = G::state.progress.coins;
        OpenMenu();
        EXPECT_EQ(G::state.progress.coins, coins);
        EXPECT_EQ(CurrentPopUp(), "");
        EXPECT_EQ(engine::PlayerPrefs::GetString(DailyRewards::kQuitTimeKey), "2026-03-10 09:00:00");
        const int stored = engine::PlayerPrefs::GetInt(DailyRewards::kLevelRewardKey);
        // The exact value is left open; it need only lie in the range the streak can take.
        EXPECT_TRUE(stored >= 0 && stored <= 6) << stored;
        // The next day pays again.
        now = AddDays(now, 1);
        EXPECT_GT(Visit(), 0);
        // Puts the clock back for the next case, which expects 10 March; its own stored date
        // replaces the one this visit left.
        now = Date(2026, 3, 10, 9);
    }
}

}  // namespace
