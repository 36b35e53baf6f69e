// The main menu in a window narrower than 4:3: the game keeps its landscape picture in the
// window's largest centred 4:3 area between black bars, and the window's clicks reach it there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/render/RectTransform.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotion.h"
#include "platform/sdl/video/SdlInput.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/menu/MapFixture.h"
#include "tests/support/LandscapeWindow.h"

namespace {

using testing_support::ClickWindow;
using testing_support::WindowPixelOf;

// A rectangle of the interface on the screen, in the engine's pixels from the bottom left.
struct ScreenRect {
    float x0, y0, x1, y1;
};

ScreenRect RectOf(const engine::GameObject* o) {
    auto* rect = dynamic_cast<engine::RectTransform*>(o->transform());
    if (!rect) return {};
    const auto c = rect->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

class NarrowWindowMenuTest : public menu_tests::MapFixture {
protected:
    // A fresh run whose input is the desktop window's, at this size in pixels.
    void RunInWindow(int width, int height) {
        Restart();
        sdl.SetScreen(width, height, 0);
        world().engine().SetInputBackend(&sdl);
    }
    void TearDown() override {
        world().engine().SetInputBackend(&world().input());
        MapFixture::TearDown();
    }
    engine::SdlInput sdl;
};

TEST_F(NarrowWindowMenuTest, TheMenuShowsWholeBetweenBarsAndItsPlayButtonTakesTheClick) {
    struct Case {
        int width, height;
        SDL_Rect area;
    };
    const Case cases[] = {{720, 1280, {0, 370, 720, 540}}, {1000, 1000, {0, 125, 1000, 750}}};
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        RunInWindow(c.width, c.height);
        NotAFirstRun();
        Boot();
        game::CrossPromotionData other;
        other.appIcon = engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
        other.link = "market://details?id=com.kestrova.Other";
        other.appNameTranslations = {{"en", "Other"}};
        game::CrossPromotion::Instance()->crossPromotionData = {other};
        OpenMenu(1);
        ASSERT_EQ(CurrentMenu(), "MainMenu");

        // The engine's screen is the 4:3 area, and the picture shows the menu there, bars black.
        EXPECT_EQ(world().engine().input().screenWidth(), c.area.w);
        EXPECT_EQ(world().engine().input().screenHeight(), c.area.h);
        EXPECT_EQ(sdl.area().y, c.area.y);
        auto renderer = engine::SdlRenderer::CreateOffscreen(c.width, c.height);
        ASSERT_TRUE(renderer);
        renderer->RenderFrame(world().engine());
        const auto pixels = renderer->ReadPixels();
        EXPECT_TRUE(renderer->SavePng((screens / ("menu-window-" + size + ".png")).string()));
        const SDL_Rect shown = renderer->pictureArea();
        EXPECT_EQ(SDL_RectEquals(&c.area, &shown), SDL_TRUE);
        const auto look = testing_support::LookAtBars(pixels, c.area);
        EXPECT_EQ(look.barPixels, int64_t{c.width} * (c.height - c.area.h));
        EXPECT_EQ(look.barPixelsNotBlack, 0);
        EXPECT_GT(look.areaLitShare, 0.95);

        // The Play button and the other game's card lie on the screen, clear of each other.
        engine::GameObject* play = R().startButton->gameObject();
        engine::GameObject* card = R().startCrossPromotionHolder.get();
        ASSERT_TRUE(card->activeInHierarchy());
        const ScreenRect playRect = RectOf(play), cardRect = RectOf(card);
        for (const ScreenRect& r : {playRect, cardRect}) {
            EXPECT_GE(r.x0, 0);
            EXPECT_GE(r.y0, 0);
            EXPECT_LE(r.x1, static_cast<float>(c.area.w));
            EXPECT_LE(r.y1, static_cast<float>(c.area.h));
        }
        EXPECT_FALSE(Overlap(playRect, cardRect)) << "play " << playRect.x0 << ".." << playRect.x1 << ", " << playRect.y0
                                                  << ".." << playRect.y1 << "; card " << cardRect.x0 << ".." << cardRect.x1
                                                  << ", " << cardRect.y0 << ".." << cardRect.y1;

        // A click in either bar, under or over the button, reaches nothing.
        const SDL_Point centre = WindowPixelOf(sdl, CentreOf(play));
        const size_t opened = openedUrls().size();
        for (const SDL_Point bar : {SDL_Point{centre.x, c.area.y / 2}, SDL_Point{centre.x, c.height - c.area.y / 2}}) {
            ClickWindow(sdl, world(), bar);
            world().StepSeconds(1.5);
            EXPECT_EQ(CurrentMenu(), "MainMenu");
            EXPECT_EQ(CurrentPopUp(), "");
        }
        EXPECT_EQ(openedUrls().size(), opened);
        // The card's click opens its game; the Play button's leads to the map.
        ClickWindow(sdl, world(), WindowPixelOf(sdl, CentreOf(card)));
        ASSERT_EQ(openedUrls().size(), opened + 1);
        EXPECT_EQ(openedUrls().back(), other.link);
        world().StepSeconds(0.5);
        ClickWindow(sdl, world(), centre);
        world().StepSeconds(1.5);
        EXPECT_EQ(CurrentMenu(), "LevelSelect");
    }
}

}  // namespace
