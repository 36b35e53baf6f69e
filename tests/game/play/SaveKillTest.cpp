// A kill at any disk step of the save of a level result or of a star purchase leaves the store
// with all of that action or none of it. The play is driven by taps up to the tap that makes the
// save; that tap runs in a forked child that ends itself at the chosen disk step, as a kill would.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "tests/game/play/LevelPlayFixture.h"

using namespace play_tests;

namespace {

namespace fs = std::filesystem;

// Set in the child only: the disk step (counted from 1) at which the process ends.
int killAtStep = 0;
int stepsTaken = 0;

// Each disk step first counts; at the chosen one the process ends before the step (a write ends
// halfway through, as a kill during a write leaves it).
engine::FilePreferences::FileOps KillingOps() {
    using Ops = engine::FilePreferences::FileOps;
    Ops ops;
    auto reached = [] { return killAtStep > 0 && ++stepsTaken == killAtStep; };
    ops.write = [reached](int fd, std::string_view data) {
        if (reached()) {
            Ops::WriteAll(fd, data.substr(0, data.size() / 2));
            _exit(0);
        }
        return Ops::WriteAll(fd, data);
    };
    ops.sync = [reached](int fd) {
        if (reached()) _exit(0);
        return Ops::Sync(fd);
    };
    ops.rename = [reached](const fs::path& from, const fs::path& to) {
        if (reached()) _exit(0);
        return Ops::Rename(from, to);
    };
    return ops;
}

// What the disk holds of the keys an end of level or a purchase changes.
using Stored = std::tuple<int, std::string, std::string, std::string>;

class SaveKillTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "seekscape-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.json";
        LevelPlayFixture::SetUp();
    }

    void TearDown() override {
        LevelPlayFixture::TearDown();
        fs::remove_all(folder);
    }

    void Configure() override {
        engine::PlayerPrefs::Install(std::make_unique<engine::FilePreferences>(file, KillingOps()));
        LevelPlayFixture::Configure();
        // Two worlds, so that a result touches more than one world's record.
        GV::state.levels.levelTypes = {{0, 0, 0}, {0, 0}};
        GV::state.levels.levelFlipes = {{0, 0, 0}, {0, 0}};
        GV::state.levels.levelLocations = {{1, 2, 3}, {1, 2}};
        GV::state.levels.levelPoints = {{3000, 0, 0}, {0, 0}};
        GV::state.levels.levelStars = {{3, 0, -1}, {-1, -1}};
        GV::state.levels.levelStarsDifficulty = {{0, 0, 0}, {0, 0}};
        GV::state.levels.storyLevelXmls = {{"", "", ""}, {"", ""}};
        GV::state.levels.worldRequirements = {0, 4};
        GV::state.configuration.starValuesLevel1 = {1000, 2500, 5000, 8000, 12000};
        GV::state.configuration.fillStarPrices = {5, 6, 7, 8, 9};
        GV::state.levels.totalPlayerStars = 3;
        GV::state.progress.coins = 100;
        GV::state.story.firstStoryCompleted = true;
        GV::SaveLevelPointsAndStarsToPrefs();
        engine::PlayerPrefs::SetInt("Coins", GV::state.progress.coins);
        engine::PlayerPrefs::Save();
    }

    Stored OnDisk() {
        engine::FilePreferences disk(file);
        return {disk.GetInt("Coins"), disk.GetString("StarsPoints_World0"), disk.GetString("StarsPoints_World1"),
                disk.GetString("Difficulties_World0")};
    }

    void PutBack(const Stored& stored) {
        engine::FilePreferences disk(file);
        disk.SetInt("Coins", std::get<0>(stored));
        disk.SetString("StarsPoints_World0", std::get<1>(stored));
        disk.SetString("StarsPoints_World1", std::get<2>(stored));
        disk.SetString("Difficulties_World0", std::get<3>(stored));
        EXPECT_TRUE(disk.Save());
    }

    // Runs `action` in a child that ends at disk step `step`; true when the child got that far,
    // false when the action was over before it.
    bool KilledAt(int step, const std::function<void()>& action) {
        const pid_t child = fork();
        if (child == 0) {
            engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
            killAtStep = step;
            stepsTaken = 0;
            action();
            _exit(2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "step " << step;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Kills the action at every disk step in turn and checks that the store then holds what it
    // held before or what the whole action stores. Returns the number of steps.
    int EveryKillIsAllOrNothing(const std::function<void()>& action) {
        const Stored before = OnDisk();
        const int dryRun = 1 << 20;
        EXPECT_FALSE(KilledAt(dryRun, action));
        const Stored after = OnDisk();
        EXPECT_NE(before, after) << "the action stores something";
        // The dry run's save is undone for the kills: the store on disk is the one before.
        PutBack(before);
        int step = 1;
        for (; step < 100 && KilledAt(step, action); ++step) {
            const Stored now = OnDisk();
            EXPECT_TRUE(now == before || now == after)
                << "killed at disk step " << step << ": coins " << std::get<0>(now) << ", world 0 \""
                << std::get<1>(now) << "\", world 1 \"" << std::get<2>(now) << "\"";
            if (now == after) PutBack(before);
        }
        return step - 1;
    }

    // Taps offered objects until `left` objects remain to be found.
    void FindUntil(int left) {
        for (int guard = 0; guard < 100 && Left() > left; ++guard) {
            world->StepSeconds(0.4);
            const game::ObjectProperties* o = FirstTappable();
            ASSERT_NE(o, nullptr);
            TapObject(o);
        }
        ASSERT_EQ(Left(), left);
    }
    int Left() const {
        return static_cast<int>(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size());
    }

    void TapCenter(engine::GameObject* o) {
        auto* rect = dynamic_cast<engine::RectTransform*>(o->transform());
        ASSERT_NE(rect, nullptr);
        const auto c = rect->GetWorldCorners();
        Press({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }

    fs::path folder, file;
};

TEST_F(SaveKillTest, AKillDuringTheSaveOfALevelResultKeepsAllOfItOrNone) {
    StartPlay(0);
    FindUntil(1);
    const int steps = EveryKillIsAllOrNothing([&] {
        world->StepSeconds(0.4);
        TapObject(FirstTappable());
        if (!play->gameOverCalled()) _exit(3);
    });
    EXPECT_GE(steps, 4) << "the save's disk steps were all reached";
}

TEST_F(SaveKillTest, AKillDuringTheSaveOfABoughtStarKeepsAllOfItOrNone) {
    StartPlay(0);
    FindUntil(0);
    world->StepSeconds(10);
    ASSERT_TRUE(registry().fillStarInterfaceHolder->activeInHierarchy());
    const int coins = GV::state.progress.coins;
    const int steps = EveryKillIsAllOrNothing([&] {
        TapCenter(registry().fillStarButton->gameObject());
        if (GV::state.progress.coins == coins) _exit(3);
    });
    EXPECT_GE(steps, 4);
}

}  // namespace
