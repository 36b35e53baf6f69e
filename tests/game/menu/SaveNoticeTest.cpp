// A save that does not reach the disk (a full disk): the player is told once, in a notice over
// the screen, the log says why, and the next save that succeeds keeps everything.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "game/state/SaveNotice.h"
#include "game/state/SoundManager.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/menu/MapFixture.h"

namespace {

namespace fs = std::filesystem;
using game::SaveNotice;

// The settings screen on a store whose disk can be made full.
class SaveNoticeTest : public menu_tests::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        folder = fs::temp_directory_path() / ("seekscape-save-notice-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        engine::FilePreferences::FileOps ops;
        ops.write = [this](int fd, std::string_view data) {
            if (!diskFull) return engine::FilePreferences::FileOps::WriteAll(fd, data);
            errno = ENOSPC;
            return false;
        };
        engine::PlayerPrefs::Install(std::make_unique<engine::FilePreferences>(folder / "prefs.json", ops));
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        NotAFirstRun();
        OpenMapByStart();
        OpenSettings();
    }
    void TearDown() override {
        engine::Log::SetSink(std::move(previousSink));
        MapFixture::TearDown();
        fs::remove_all(folder);
    }

    SaveNotice& Notice() { return *world().engine().FindFirst<SaveNotice>(); }
    // The sound switch saves the setting at once.
    void FlipSound() {
        TapObject(Settings("Switches/SoundSwitch"));
        world().StepFrames(2);
    }
    int SaveErrors() const {
        int n = 0;
        for (const auto& line : errors) n += line.find("Preferences:") != std::string::npos ? 1 : 0;
        return n;
    }
    // The mean brightness (0 to 255) of a band of pixels inside the notice's panel, left of its text.
    double PanelBrightness() {
        static auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
        EXPECT_TRUE(renderer);
        if (!renderer) return -1;
        renderer->RenderFrame(world().engine());
        const fs::path screens = fs::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
        fs::create_directories(screens);
        renderer->SavePng((screens / ("save-notice-" + std::to_string(++drawn) + ".png")).string());
        const auto pixels = renderer->ReadPixels();
        const auto c = dynamic_cast<engine::RectTransform*>(Notice().panel()->transform())->GetWorldCorners();
        double sum = 0;
        int n = 0;
        for (int x = static_cast<int>(c[0].x) + 12; x < static_cast<int>(c[0].x) + 36; ++x)
            for (int y = static_cast<int>(c[0].y) + 30; y < static_cast<int>(c[2].y) - 30; ++y, ++n) {
                const engine::Color32 p = pixels.At(x, 1080 - y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return n ? sum / n : -1;
    }

    fs::path folder;
    bool diskFull = false;
    std::vector<std::string> errors;
    engine::Log::Sink previousSink;
    int drawn = 0;
};

TEST_F(SaveNoticeTest, AFailedSaveTellsThePlayerOnceAndTheNextGoodSaveKeepsEverything) {
    ASSERT_EQ(SaveErrors(), 0);
    EXPECT_FALSE(Notice().shown());
    const double before = PanelBrightness();

    diskFull = true;
    FlipSound();
    EXPECT_EQ(game::SoundManager::soundOn, 0);
    EXPECT_GE(SaveErrors(), 1) << "the store still says why";
    ASSERT_TRUE(Notice().shown());
    EXPECT_EQ(Notice().label->text(), SaveNotice::kText);
    // At the top of the screen, whole, drawn over the settings, and no tap lands on it.
    const auto c = dynamic_cast<engine::RectTransform*>(Notice().panel()->transform())->GetWorldCorners();
    EXPECT_GE(c[0].x, 0);
    EXPECT_LE(c[2].x, 1920);
    EXPECT_GT(c[0].y, 1080 * 0.75f);
    EXPECT_LE(c[2].y, 1080);
    const double shown = PanelBrightness();
    EXPECT_LT(shown, before - 10) << "the dark panel shows over the screen";
    const engine::Vector2 middle{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    const engine::EventSystem::Hit hit = engine::EventSystem::current()->Raycast(middle);
    for (engine::Transform* t = hit ? hit.object->transform() : nullptr; t; t = t->parent())
        EXPECT_NE(t, Notice().transform()) << "a tap under the notice lands on " << hit.object->name();

    // It goes after a few seconds, and the disk still full does not bring it back.
    world().StepSeconds(SaveNotice::kShownSeconds + 0.2);
    EXPECT_FALSE(Notice().shown());
    const int errorsBefore = SaveErrors();
    FlipSound();
    EXPECT_GT(SaveErrors(), errorsBefore);
    EXPECT_FALSE(Notice().shown());

    // Room again: the next save keeps the setting as it stands, with no word.
    diskFull = false;
    FlipSound();
    EXPECT_FALSE(Notice().shown());
    EXPECT_EQ(game::SoundManager::soundOn, 0);
    engine::FilePreferences reread(folder / "prefs.json");
    EXPECT_EQ(reread.GetInt("SoundOn", -1), 0);
}

}  // namespace
