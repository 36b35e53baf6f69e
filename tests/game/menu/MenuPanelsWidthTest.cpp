// The menu's wide panels (settings, languages) are drawn for 16:9; on every screen shape the game
// supports they lie whole on the screen, their corner buttons clear of the top bar's, and those
// buttons take their taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/game/menu/MapFixture.h"

namespace {

class MenuPanelsWidthTest : public menu_tests::MapFixture {
protected:
    // The pixels an element of the overlay canvas covers (its world corners are pixels).
    static engine::Rect PixelsOf(const engine::GameObject* o) {
        // Taking the smaller coordinate and the absolute difference gives a rectangle of positive
        // size whichever of the two opposite corners comes first.
        const auto c = dynamic_cast<const engine::RectTransform*>(o->transform())->GetWorldCorners();
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
    }
    // Two rectangles are apart when a gap separates them along at least one axis. Half a pixel of
    // overlap is forgiven for rounding: one ending at 100.4 and another starting at 100 still
    // count as apart.
    static bool Apart(const engine::Rect& a, const engine::Rect& b) {
        return a.xMax() <= b.x + 0.5f || b.xMax() <= a.x + 0.5f || a.yMax() <= b.y + 0.5f || b.yMax() <= a.y + 0.5f;
    }
    // The same half pixel of slack applies at each screen edge, so a panel that fills the screen
    // exactly passes in spite of rounding.
    static bool Inside(const engine::Rect& a, float width, float height) {
        return a.x >= -0.5f && a.y >= -0.5f && a.xMax() <= width + 0.5f && a.yMax() <= height + 0.5f;
    }
};

TEST_F(MenuPanelsWidthTest, TheWidePanelsAndTheirCornerButtonsShowWholeOnEveryScreen) {
    struct Shape {
        int width, height;
    };
    // The shapes are 16:9, 16:10 and 4:3, from the widest to the narrowest.
    for (const Shape shape : {Shape{1920, 1080}, Shape{1280, 800}, Shape{1024, 768}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // Each shape gets a fresh game, and the screen size is set before any scene loads, so the
        // menu is laid out for that size from the start.
        Restart();
        world().input().SetScreen(shape.width, shape.height);
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        NotAFirstRun();
        Boot();
        OpenMenu(1.5);
        OpenSettings();
        // A failed ASSERT inside a helper ends only that helper, so the test has to stop itself
        // before measuring a screen that did not open.
        if (HasFatalFailure()) return;
        const engine::Rect gear = PixelsOf(Manager().gameObject()->Find("TopBar/SettingsButton"));
        const engine::Rect coins = PixelsOf(Manager().gameObject()->Find("TopBar/CoinCounter"));
        const engine::Rect close = PixelsOf(Settings("CloseButton"));
        EXPECT_TRUE(Inside(PixelsOf(Settings("")), w, h)) << "the settings panel";
        EXPECT_TRUE(Apart(close, gear)) << "the close button lies under the settings button";
        EXPECT_TRUE(Apart(close, coins));

        OpenLanguageScreen();
        if (HasFatalFailure()) return;
        engine::GameObject* languages = Manager().gameObject()->Find("LanguageSelect/AnimationHolder/Panel");
        EXPECT_TRUE(Inside(PixelsOf(languages), w, h)) << "the language panel";
        engine::GameObject* back = languages->Find("BackButton");
        EXPECT_TRUE(Apart(PixelsOf(back), gear));
        // The taps show what the rectangles alone cannot: the button takes the pointer at that
        // spot and leads back to the settings.
        TapObject(back);
        world().StepSeconds(1.2);
        EXPECT_EQ(CurrentMenu(), "Settings");
        TapObject(Settings("CloseButton"));
        world().StepSeconds(1.2);
        // Only leaving the settings is checked, so the test does not depend on which menu comes
        // next.
        EXPECT_NE(CurrentMenu(), "Settings") << "the close button took its tap";
    }
}

}  // namespace
