// The menu's offers drawn off screen for review (build folder "screens"): the levels strip with its
// ad cell showing one of the maker's other games, and the games panel reached from the quit pop-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/ads/DesktopMobileAds.h"
#include "engine/core/Input.h"
#include "engine/plugin/MobileAds.h"
#include "engine/render/RawImage.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/StartCrossPromotion.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/menu/MenuOffersFixture.h"

namespace {

// The first test here lends the game an ad service that lives in the test body, so the fixture
// takes it out again afterwards. Drawing comes before measuring: Draw renders a frame and keeps
// its pixels, and ExpectPictureDrawnAt compares those kept pixels with the layout as it stands.
// Stepping the world between the two could move an image away from where it was drawn.
class MenuOffersScreensTest : public menu_tests::MenuOffersFixture {
protected:
    // The installed pointer is cleared before the base fixture takes its world down, so neither
    // that step nor a later test finds a service belonging to a finished test.
    void TearDown() override {
        engine::MobileAds::Install(nullptr);
        MenuOffersFixture::TearDown();
    }
    void Draw(const std::string& name) {
        // One off-screen renderer is made on the first call and shared by later calls in the run.
        // Its 1920 by 1080 size is also the size the sampling below is written for.
        static auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
        ASSERT_TRUE(renderer);
        const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
        std::filesystem::create_directories(screens);
        renderer->RenderFrame(world().engine());
        EXPECT_TRUE(renderer->SavePng((screens / (name + ".png")).string()));
        // The pixels come from the same frame as the saved picture, so a failed colour check can
        // be looked up in the PNG.
        pixels_ = renderer->ReadPixels();
    }
    // The screen point (from the bottom left) at the middle of an element.
    static engine::Vector2 Middle(engine::GameObject* o) {
        // Corners 0 and 2 are opposite ones, so their average is the centre: x values of 860 and
        // 1060 give 960.
        const auto corners = dynamic_cast<engine::RectTransform*>(o->transform())->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // The middle of a raw image on the screen shows the middle of its texture, in the image's
    // colour: the mean colours of the two agree.
    void ExpectPictureDrawnAt(engine::RawImage& image) {
        ASSERT_TRUE(image.texture());
        const auto corners = dynamic_cast<engine::RectTransform*>(image.transform())->GetWorldCorners();
        const float x0 = corners[0].x, y0 = corners[0].y, w = corners[2].x - x0, h = corners[2].y - y0;
        // The image has to lie strictly within the frame on all four sides, which keeps each
        // sample below inside the pixel buffer. An image touching an edge fails too.
        ASSERT_GT(x0, 0);
        ASSERT_LT(x0 + w, 1920);
        ASSERT_GT(y0, 0);
        ASSERT_LT(y0 + h, 1080);
        const engine::Texture& t = *image.texture();
        const engine::Color tint = image.color();
        double drawn[3] = {}, own[3] = {};
        const int n = 20;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Samples fall at the centres of a 20 by 20 grid over the middle 40% of the image:
                // i = 0 gives u = 0.31 and i = 19 gives 0.69. Staying away from the edges leaves
                // out borders and rounded corners.
                const float u = 0.3f + 0.4f * (static_cast<float>(i) + 0.5f) / n, v = 0.3f + 0.4f * (static_cast<float>(j) + 0.5f) / n;
                // World corners measure y upwards from the bottom while pixel rows count from the
                // top, hence the flip: a y of 300 reads row 780. The texture lookup flips v for
                // the same reason.
                const engine::Color32 d = pixels_.At(static_cast<int>(x0 + u * w), 1080 - static_cast<int>(y0 + v * h));
                const engine::Color32 o = t.GetPixel(static_cast<int>(u * static_cast<float>(t.width())),
                                                     static_cast<int>((1 - v) * static_cast<float>(t.height())));
                drawn[0] += d.r, drawn[1] += d.g, drawn[2] += d.b;
                // The image's colour multiplies its texture when drawn, so the expected value is
                // tinted in the same way before comparing.
                own[0] += o.r * tint.r, own[1] += o.g * tint.g, own[2] += o.b * tint.b;
            }
        // Averaging the 400 samples evens out scaling and filtering differences, which a pixel by
        // pixel comparison would trip over. Each channel's mean may differ by up to 20.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c] / (n * n), own[c] / (n * n), 20) << "channel " << c;
    }
    engine::SdlRenderer::Pixels pixels_;
};

TEST_F(MenuOffersScreensTest, TheAdCellShowsAPromotedGamesCoverInTheMiddleOfTheStrip) {
    desktop::DesktopMobileAds ads(world().engine());
    engine::MobileAds::Install(&ads);
    NotAFirstRun();
    Boot();
    OpenMenu();
    OpenFirstWorldByTaps();
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    // The ad cell takes a slot in the strip like a card, so paging to nativeAdIndex brings it to
    // the middle.
    PageTo(strip, strip.nativeAdIndex);
    world().StepSeconds(1.0);
    ASSERT_EQ(AdView(0), "fallback");
    Draw("menu-levels-ad-cell");
    const engine::Vector2 cell = Middle(Ad(0)->gameObject());
    // 960 is half of the 1920 pixel frame; anything from 940 to 980 passes.
    EXPECT_NEAR(cell.x, 960, 20) << "the cell is the strip's middle card";
    ExpectPictureDrawnAt(*Ad(0)->kestrovaAdIcon);
}

TEST_F(MenuOffersScreensTest, TheStartScreenShowsAGameAndThePanelTheCataloguesIconsInItsGrid) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    world().StepSeconds(1.0);
    Draw("menu-start-promotion");
    auto* rotation = R().startCrossPromotionHolder->GetComponent<game::StartCrossPromotion>();
    ExpectPictureDrawnAt(*rotation->currentIcon);

    TapObject(R().startButton->gameObject());
    world().StepSeconds(1.5);
    // Escape on the map brings up the quit character, and its Yes button leads on to the games
    // panel instead of closing the game at once. The waits let each screen arrive before the next
    // tap.
    world().PressKey(engine::KeyCode::Escape);
    world().Step();
    world().StepSeconds(1.1);
    TapPath(R().menuManager->characterQuitMenu.get(), "AnimationHolder/Body/YesButton");
    world().StepSeconds(1.5);
    ASSERT_EQ(CurrentMenu(), "CrossPromotionPanel");
    Draw("menu-games-panel");
    const size_t games = game::CrossPromotion::Instance()->crossPromotionData.size();
    // The loop looks at the first two cells, so the catalogue must fill at least two. Cells are
    // named from 1: i = 0 looks for Game1.
    ASSERT_GE(games, 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* icon = R().crossPromotionPanel->Find("AnimationHolder/Panel/Games/Game" + std::to_string(i + 1))->FindDeep("Icon");
        ExpectPictureDrawnAt(*icon->GetComponent<engine::RawImage>());
    }
}

}  // namespace
