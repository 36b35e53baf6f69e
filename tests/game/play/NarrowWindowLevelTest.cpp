// A level in a window narrower than 4:3: the game keeps its landscape picture in the window's
// largest centred 4:3 area between black bars, and a click on an object there finds it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/sdl/video/SdlInput.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelPlayFixture.h"
#include "tests/support/LandscapeWindow.h"

using namespace play_tests;

namespace {

// Runs a level with a real SdlInput as the engine's input in place of the test world's own. The
// engine is handed a plain pointer to the sdl member, so that member has to stay in use no longer
// than the fixture lives, which is why TearDown gives the world's input back.
class NarrowWindowLevelTest : public LevelPlayFixture {
protected:
    // The level played with the desktop window's input at this size in pixels, from its first frame.
    void StartInWindow(int mode, int width, int height) {
        // The widest 4:3 area that fits. A 720x1280 window gives 720x540, since 720 * 3 / 4 = 540,
        // and the 740 rows left over split into two bars of 370.
        const SDL_Rect area = engine::LandscapeArea(width, height);
        LevelScene how;
        how.width = area.w;
        how.height = area.h;
        // The window size and the input backend go in through the start hook, before the level
        // starts, so that nothing is laid out for another size first.
        how.beforeStart = [this, width, height] {
            sdl.SetScreen(width, height, 0);
            world->engine().SetInputBackend(&sdl);
        };
        StartPlay(mode, how);
    }
    void TearDown() override {
        // This has to come before the base TearDown: sdl belongs to this derived fixture and is
        // destroyed before the base's members, so a world still pointing at it would be left with
        // a dead input. The check covers a test that ended before its world was built.
        if (world) world->engine().SetInputBackend(&world->input());
        LevelPlayFixture::TearDown();
    }
    engine::SdlInput sdl;
};

TEST_F(NarrowWindowLevelTest, ObjectsShowInTheAreaAndAClickOnOneFindsIt) {
    struct Case {
        int mode;
        const char* name;
        int width, height;
        SDL_Rect area;
    };
    // The square window leaves smaller bars: 1000 wide gives 750 high, and the other 250 rows make
    // two bars of 125.
    const Case cases[] = {
        {0, "Classic", 720, 1280, {0, 370, 720, 540}},
        {0, "Classic", 1000, 1000, {0, 125, 1000, 750}},
        {GameplayManager::kFindTheDifference, "Find The Difference", 720, 1280, {0, 370, 720, 540}},
    };
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(std::string(c.name) + " " + size);
        StartInWindow(c.mode, c.width, c.height);
        // A failed ASSERT inside a helper leaves only that helper, so the loop has to stop here
        // itself before it uses a level that did not start.
        if (HasFatalFailure()) return;
        // The game is told the size of the area, not of the window: 720x540 for the 720x1280 case.
        EXPECT_EQ(world->engine().input().screenWidth(), c.area.w);
        EXPECT_EQ(world->engine().input().screenHeight(), c.area.h);

        auto renderer = engine::SdlRenderer::CreateOffscreen(c.width, c.height);
        ASSERT_TRUE(renderer);
        world->StepSeconds(1);
        renderer->RenderFrame(world->engine());
        // The offscreen picture has the full window size, so the bars are part of the pixels read
        // back.
        const auto look = testing_support::LookAtBars(renderer->ReadPixels(), c.area);
        EXPECT_TRUE(renderer->SavePng((screens / ("level-window-" + std::to_string(c.mode) + "-" + size + ".png")).string()));
        EXPECT_EQ(look.barPixelsNotBlack, 0);
        EXPECT_GT(look.areaLitShare, 0.95);

        // An object in view is found by a click at its place in the window.
        const game::ObjectProperties* target = FirstTappable();
        ASSERT_NE(target, nullptr);
        const auto at = TapPointFor(target);
        ASSERT_TRUE(at);
        // The tap point is in the game's screen coordinates; a click needs the window's pixels,
        // which count the bar too. For 720x1280 the row has to lie from 370 to 909, as 370 + 540 =
        // 910 already belongs to the other bar.
        const SDL_Point pixel = testing_support::WindowPixelOf(sdl, *at);
        EXPECT_GE(pixel.y, c.area.y);
        EXPECT_LT(pixel.y, c.area.y + c.area.h);
        testing_support::ClickWindow(sdl, *world, pixel);
        EXPECT_FALSE(Offered(target)) << "the click at " << pixel.x << ", " << pixel.y << " found nothing";
        world->StepSeconds(1);
        // Drawn again a second after the find, so whatever the find put on the screen must stay
        // out of the bars as well.
        renderer->RenderFrame(world->engine());
        EXPECT_EQ(testing_support::LookAtBars(renderer->ReadPixels(), c.area).barPixelsNotBlack, 0);
    }
}

// Every object found by clicks in the window: the results panel comes up whole in the area.
TEST_F(NarrowWindowLevelTest, ALevelPlayedToTheEndByClicksShowsItsResultsInTheArea) {
    const SDL_Rect area{0, 370, 720, 540};
    StartInWindow(0, 720, 1280);
    if (HasFatalFailure()) return;
    // The guard ends the loop after 60 clicks even if objects keep coming; the check for game over
    // below then fails instead of the test hanging.
    for (int guard = 0; guard < 60 && !play->currentHiddenObjects.empty(); ++guard) {
        world->StepSeconds(0.4);
        const game::ObjectProperties* target = FirstTappable();
        ASSERT_NE(target, nullptr) << "no object left in view";
        testing_support::ClickWindow(sdl, *world, testing_support::WindowPixelOf(sdl, *TapPointFor(target)));
        // The object must leave the offer on each pass, or the next pass could pick the same one
        // again.
        ASSERT_FALSE(Offered(target));
    }
    ASSERT_TRUE(play->gameOverCalled());
    world->StepSeconds(8);
    engine::GameObject* board = registry().gameOverPanel->Find("AnimationHolder/Board");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->activeInHierarchy());
    auto* rect = dynamic_cast<engine::RectTransform*>(board->transform());
    ASSERT_NE(rect, nullptr);
    // Corners 0 and 2 lie opposite each other, so these two points bound the whole board.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 low = rect->canvas()->WorldToScreenPoint(corners[0]), high = rect->canvas()->WorldToScreenPoint(corners[2]);
    EXPECT_GE(low.x, 0);
    EXPECT_GE(low.y, 0);
    // Measured from the area's own corner, as the game's screen is the area: the limits are 720
    // and 540, without the 370 rows of the bar.
    EXPECT_LE(high.x, static_cast<float>(area.w));
    EXPECT_LE(high.y, static_cast<float>(area.h));

    auto renderer = engine::SdlRenderer::CreateOffscreen(720, 1280);
    ASSERT_TRUE(renderer);
    renderer->RenderFrame(world->engine());
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    EXPECT_TRUE(renderer->SavePng((screens / "results-window-720x1280.png").string()));
    const auto look = testing_support::LookAtBars(renderer->ReadPixels(), area);
    EXPECT_EQ(look.barPixelsNotBlack, 0);
    EXPECT_GT(look.areaLitShare, 0.95);
}

}  // namespace
