#include <gtest/gtest.h>

#include "engine/render/Text.h"
#include "tests/engine/render/OffscreenWorld.h"

using namespace engine;
using render_tests::AddCamera;
using render_tests::AddCanvas;
using render_tests::AddElement;
using render_tests::OffscreenWorld;

namespace {

struct Ink {
    int pixels = 0;
    int reddish = 0;
};

// Lit pixels of a region of a black frame.
Ink InkIn(const OffscreenWorld& w, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = w.At(x, y);
            if (c.r + c.g + c.b > 120) {
                ++ink.pixels;
                if (c.r > 2 * (c.g + 1) && c.r > 2 * (c.b + 1)) ++ink.reddish;
            }
        }
    return ink;
}

Text* AddLabel(GameObject* parent, const char* name, Vector2 size, Vector2 at, std::string text, int fontSize) {
    Text* t = AddGraphic<Text>(*AddElement(parent, name, size, at)->gameObject());
    t->SetFontSize(fontSize);
    t->SetText(std::move(text));
    return t;
}

TEST(TextDrawingTest, LabelsDrawTheirGlyphsInTheirColour) {
    OffscreenWorld w(640, 360);
    Text* latin = nullptr;
    Text* cyrillic = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1});
        Canvas* canvas = AddCanvas(s);
        // Three canvas units a pixel here: the labels are 200 x 50 pixels, at x 70..270 and
        // 370..570, rows 155..205.
        latin = AddLabel(canvas->gameObject(), "Latin", {600, 150}, {-450, 0}, "Kitchen", 90);
        cyrillic = AddLabel(canvas->gameObject(), "Cyrillic", {600, 150}, {450, 0}, "Кухня", 90);
        cyrillic->SetColor({1, 0.1f, 0.1f, 1});
    });
    w.Draw();
    const Ink left = InkIn(w, 70, 155, 270, 205);
    const Ink right = InkIn(w, 370, 155, 570, 205);
    EXPECT_GT(left.pixels, 300);
    EXPECT_EQ(left.reddish, 0);
    EXPECT_GT(right.pixels, 300);
    EXPECT_GT(right.reddish, right.pixels * 9 / 10);
    EXPECT_EQ(InkIn(w, 275, 150, 365, 210).pixels, 0);  // nothing between them

    // Bold puts down more ink than regular, and a rich-text run in bold does the same.
    const int regular = left.pixels;
    latin->SetFontStyle(FontStyle::Bold);
    w.Draw();
    const int bold = InkIn(w, 70, 155, 270, 205).pixels;
    EXPECT_GT(bold, regular * 11 / 10);
    latin->SetFontStyle(FontStyle::Normal);
    latin->SetText("<b>Kitchen</b>");
    w.Draw();
    EXPECT_NEAR(InkIn(w, 70, 155, 270, 205).pixels, bold, bold / 50 + 2);

    // A colour tag colours its run only.
    latin->SetText("<color=#FF2020>Kit</color>chen");
    w.Draw();
    const Ink mixed = InkIn(w, 70, 155, 270, 205);
    EXPECT_GT(mixed.reddish, mixed.pixels / 4);
    EXPECT_LT(mixed.reddish, mixed.pixels * 3 / 4);

    // Faded to nothing, the label leaves no ink.
    latin->SetAlpha(0);
    w.Draw();
    EXPECT_EQ(InkIn(w, 70, 155, 270, 205).pixels, 0);
}

TEST(TextDrawingTest, UnchangedLabelsAreNotRasterisedAgain) {
    OffscreenWorld w(640, 360);
    std::vector<Text*> labels;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1});
        Canvas* canvas = AddCanvas(s);
        for (int i = 0; i < 30; ++i) {
            const float x = -800.0f + static_cast<float>(i % 5) * 400, y = 450.0f - static_cast<float>(i / 5) * 150;
            labels.push_back(AddLabel(canvas->gameObject(), "Label", {380, 120}, {x, y},
                                      (i % 2 ? "Предмет " : "Object ") + std::to_string(i), 40));
        }
    });
    w.Frame();
    const uint64_t first = w.renderer().renderSystem().textCache().rasterisedCount();
    EXPECT_EQ(first, 30u);
    for (int i = 0; i < 5; ++i) w.Frame();
    EXPECT_EQ(w.renderer().renderSystem().textCache().rasterisedCount(), first);

    labels[7]->SetText("Found!");
    w.Frame();
    EXPECT_EQ(w.renderer().renderSystem().textCache().rasterisedCount(), first + 1);
    // The same text elsewhere reuses the run.
    labels[8]->SetText("Found!");
    w.Frame();
    EXPECT_EQ(w.renderer().renderSystem().textCache().rasterisedCount(), first + 1);
}

TEST(TextDrawingTest, BestFitShrinksAndWrappingKeepsInsideTheLabel) {
    OffscreenWorld w(640, 360);
    Text* label = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1});
        Canvas* canvas = AddCanvas(s);
        label = AddLabel(canvas->gameObject(), "Story", {600, 300}, {0, 0},
                         "Somewhere in this kitchen the cat has hidden the golden key.", 200);
        label->SetAlignment(TextAnchor::MiddleCenter);
    });
    w.Draw();
    // Far too big: truncated to the one line that is always kept, overflowing sideways? No: it
    // wraps, so the ink stays between the label's sides (220..420).
    EXPECT_EQ(InkIn(w, 0, 0, 215, 360).pixels, 0);
    EXPECT_EQ(InkIn(w, 425, 0, 640, 360).pixels, 0);

    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(10);
    label->SetResizeTextMaxSize(200);
    w.Draw();
    EXPECT_LT(label->cachedTextSize(), 200);
    EXPECT_GT(label->cachedTextSize(), 20);
    EXPECT_GT(label->Layout(1.0f / 3).lineCount, 1);
    // The whole text shows inside the label's box (rows 130..230).
    EXPECT_EQ(InkIn(w, 0, 0, 640, 128).pixels, 0);
    EXPECT_EQ(InkIn(w, 0, 232, 640, 360).pixels, 0);
    EXPECT_GT(InkIn(w, 220, 130, 420, 230).pixels, 500);
}

}  // namespace
