// The software renderer draws only what changed since its last frame: tiles whose draws are
// the same are kept, a render texture whose part of the list is the same keeps its picture. What
// it shows must still be what a whole redraw shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "platform/sdl/video/SdlWindow.h"
#include "tests/engine/render/OffscreenWorld.h"
#include "tests/support/LandscapeWindow.h"
#include "tests/support/PictureDifference.h"

using namespace engine;
using render_tests::AddCamera;
using render_tests::AddCanvas;
using render_tests::AddElement;
using render_tests::AddSprite;
using render_tests::OffscreenWorld;
using render_tests::SolidSprite;

namespace {

constexpr int kW = 1280, kH = 720;

// A picture with something to scale and blend: a gradient under a soft round alpha.
TextureRef Painting(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const float d = dx * dx + dy * dy;
            const uint8_t a = d < 0.6f ? 255 : d < 1 ? static_cast<uint8_t>((1 - d) / 0.4f * 255) : 0;
            t->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 120, a});
        }
    t->Apply();
    return t;
}

// A level-like scene at 100 pixels a unit: a picture past the screen's edges, a translucent
// sprite in the top-left corner (x 55..145, y 45..115), a translucent panel and a magnifier (a
// texture camera over a subject far off, shown by a raw image). The canvas is laid out for
// 1920 x 1080, two thirds of it here: the panel covers x 407..607, y 487..567, the magnifier
// x 840..973, y 427..560.
void BuildScene(Scene& s) {
    AddCamera(s, "Main Camera", {0, 0, -10}, {0.1f, 0.1f, 0.2f, 1})->SetOrthographicSize(3.6f);
    AddSprite(s, "Background", Sprite::FromTexture(Painting(700, 500), 50), {0, 0, 0});
    auto* corner = AddSprite(s, "Corner", Sprite::FromTexture(Painting(90, 70), 100), {-5.4f, 2.8f, 0}, 2);
    corner->SetColor({1, 1, 1, 0.7f});
    Camera* lens = AddCamera(s, "LensCamera", {50, 0, -10}, {0, 0, 0, 1}, false);
    lens->SetOrthographicSize(1);
    auto target = RenderTexture::Create(128, 128);
    lens->SetTargetTexture(target);
    AddSprite(s, "Subject", SolidSprite({200, 40, 40, 255}, 1), {50, 0, 0});
    Canvas* canvas = AddCanvas(s);
    auto* panel = AddGraphic<Image>(*AddElement(canvas->gameObject(), "Panel", {300, 120}, {-200, -250})->gameObject());
    panel->SetColor({0.9f, 0.8f, 0.2f, 0.6f});
    AddGraphic<RawImage>(*AddElement(canvas->gameObject(), "Lens", {200, 200}, {400, -200})->gameObject())->SetTexture(target);
}

bool Inside(const PixelRect& r, const PixelRect& within) {
    return r.x >= within.x && r.y >= within.y && r.x + r.width <= within.x + within.width &&
           r.y + r.height <= within.y + within.height;
}

struct Case {
    const char* what;
    std::function<void(OffscreenWorld&)> change;
    bool everything;      // the whole output drawn again
    PixelRect within;     // else: every rectangle drawn lies in here (none drawn when empty)
    int targetsDrawn;     // the magnifier's texture drawn anew, or kept
};

TEST(PartialDrawingTest, OnlyWhatChangedIsDrawnAndTheFrameIsAsDrawnWhole) {
    const Case cases[] = {
        {"nothing changes", [](OffscreenWorld&) {}, false, {}, 0},
        {"the sprite in the top-left corner moves",
         [](OffscreenWorld& w) { w.engine().Find("Corner")->transform()->SetPosition({-5.2f, 2.9f, 0}); }, false,
         {0, 0, 192, 128}, 0},
        {"the panel changes its colour",
         [](OffscreenWorld& w) { w.engine().Find("Panel")->GetComponent<Image>()->SetColor({0.2f, 0.8f, 0.9f, 0.6f}); },
         false, {384, 448, 256, 128}, 0},
        // The magnifier's texture is drawn again, and only the tiles that show it.
        {"the subject under the magnifier moves",
         [](OffscreenWorld& w) { w.engine().Find("Subject")->transform()->SetPosition({50.3f, 0.2f, 0}); }, false,
         {832, 384, 192, 192}, 1},
        {"the renderer's state changes",
         [](OffscreenWorld& w) {
             w.renderer().SetPlainDrawing(true);
             w.renderer().SetPlainDrawing(false);
         },
         true, {}, 1},
        {"the output is said to be lost", [](OffscreenWorld& w) { w.renderer().RedrawAll(); }, true, {}, 1},
    };
    // The places drawn are told for the reference output. A tall one shows the game between bars,
    // on a 720 x 540 screen off the picture's corner: what it draws must still be the whole frame.
    struct Output {
        int width, height;
        int tiles;
        bool reference;
    };
    const Output outputs[] = {{kW, kH, 20 * 12, true}, {720, 1280, 12 * 9, false}};
    for (const Output& o : outputs)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(std::to_string(o.width) + " x " + std::to_string(o.height));
        OffscreenWorld w(o.width, o.height);
        auto whole = SdlRenderer::CreateOffscreen(o.width, o.height);
        ASSERT_TRUE(whole);
        w.Build(BuildScene);
        w.Frame();
        const SdlRenderer::DrawingStats first = w.renderer().lastDrawing();
        EXPECT_EQ(first.tilesDrawn, first.tiles);
        EXPECT_EQ(first.tiles, o.tiles);
        EXPECT_EQ(first.targetsDrawn, 1);
        w.Frame();
        c.change(w);
        const auto& part = w.Frame();
        const SdlRenderer::DrawingStats& s = w.renderer().lastDrawing();
        if (c.everything) {
            EXPECT_EQ(s.tilesDrawn, s.tiles);
            EXPECT_EQ(s.pixelsDrawn, s.pixels);
        } else if (c.within.width == 0) {
            EXPECT_EQ(s.tilesDrawn, 0);
            EXPECT_EQ(s.pixelsDrawn, 0);
            EXPECT_TRUE(s.areas.empty());
        } else if (o.reference) {
            EXPECT_GT(s.tilesDrawn, 0);
            for (const PixelRect& a : s.areas)
                EXPECT_TRUE(Inside(a, c.within)) << a.x << "," << a.y << " " << a.width << "x" << a.height;
        } else {
            EXPECT_LT(s.tilesDrawn, s.tiles);
        }
        EXPECT_EQ(s.targetsDrawn, c.targetsDrawn);
        EXPECT_EQ(s.targetsKept, 1 - c.targetsDrawn);

        whole->RenderFrame(w.engine());
        const auto d = testing_support::PictureDifference::Of(part, whole->ReadPixels());
        EXPECT_GT(d.litShare, 0.3);
        EXPECT_LT(d.mean, 0.01);
        EXPECT_EQ(d.farShare, 0);
        const auto bars = testing_support::LookAtBars(part, w.renderer().pictureArea());
        EXPECT_EQ(bars.barPixelsNotBlack, 0);
        EXPECT_GT(bars.areaLitShare, 0.5);
    }
}

// A picture whose draw is unchanged is not drawn, yet its prepared copy stays: drawn again later
// it costs no new preparation.
TEST(PartialDrawingTest, PicturesKeptOnScreenKeepTheirPreparedCopies) {
    OffscreenWorld w(kW, kH);
    w.Build(BuildScene);
    w.Frame();
    const size_t prepared = w.renderer().textures().preparedCount();
    EXPECT_GT(prepared, 0u);
    for (int i = 0; i <= 2 * static_cast<int>(SdlTextureCache::kPreparedFrames); ++i) w.Frame();
    EXPECT_EQ(w.renderer().lastDrawing().tilesDrawn, 0);
    EXPECT_EQ(w.renderer().textures().preparedCount(), prepared);
}

// A window's pixels are drawn whole again when it was exposed or resized: the window tells its
// renderer, and a new size is a new output anyway.
TEST(PartialDrawingTest, AWindowExposedOrResizedIsDrawnWhole) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing_support::TestWorld world;
    SdlWindow window;
    std::string error;
    if (!window.Open("test", 160, 90, &error)) GTEST_SKIP() << "no dummy window: " << error;
    auto renderer = SdlRenderer::CreateForWindow(window.window());
    ASSERT_NE(renderer, nullptr);
    if (renderer->accelerated()) GTEST_SKIP() << "an accelerated renderer draws every frame whole";
    window.DrawnBy(renderer.get());
    world.engine().SetInputBackend(&window.input());
    world.Build([](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1})->SetOrthographicSize(1);
        AddSprite(s, "Key", SolidSprite({220, 20, 120, 255}, 1), {0, 0, 0});
    });
    auto frame = [&] {
        window.PumpEvents(world.engine());
        world.Step();
        renderer->RenderFrame(world.engine());
        return renderer->lastDrawing();
    };
    frame();
    EXPECT_EQ(frame().tilesDrawn, 0);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window.window());
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    auto s = frame();
    EXPECT_EQ(s.tiles, 3 * 2);
    EXPECT_EQ(s.tilesDrawn, s.tiles);
    EXPECT_EQ(frame().tilesDrawn, 0);

    SDL_SetWindowSize(window.window(), 200, 150);
    s = frame();
    EXPECT_EQ(s.tiles, 4 * 3);
    EXPECT_EQ(s.tilesDrawn, s.tiles);
    EXPECT_EQ(renderer->ReadPixel(100, 75), (Color32{220, 20, 120, 255}));
    EXPECT_EQ(renderer->ReadPixel(4, 4), (Color32{0, 0, 0, 255}));

    // Made narrower than 4:3, it shows the game in a 160 x 120 area between black bars: the
    // engine's screen is the area, the key in its middle.
    SDL_SetWindowSize(window.window(), 160, 200);
    s = frame();
    EXPECT_EQ(world.engine().input().screenWidth(), 160);
    EXPECT_EQ(world.engine().input().screenHeight(), 120);
    EXPECT_EQ(s.tiles, 3 * 2);
    EXPECT_EQ(s.tilesDrawn, s.tiles);
    EXPECT_EQ(renderer->ReadPixel(80, 100), (Color32{220, 20, 120, 255}));
    EXPECT_EQ(renderer->ReadPixel(4, 44), (Color32{0, 0, 0, 255}));
    const auto bars = testing_support::LookAtBars(renderer->ReadPixels(), {0, 40, 160, 120});
    EXPECT_EQ(bars.barPixels, 160 * 80);
    EXPECT_EQ(bars.barPixelsNotBlack, 0);
    EXPECT_EQ(frame().tilesDrawn, 0);
    renderer.reset();
}

}  // namespace
