/*
 * Lays out real text with real fonts and checks where the runs land. Expected widths and heights
 * are measured through the same font backend that the layout uses, not written as fixed pixel
 * counts, so the tests state relations: a box just wide enough for certain words, a line skip, a
 * difference of ascents. Build takes runs and box settings and returns placed runs with a line
 * count, a height, the chosen font size and whether everything fitted. The later tests change one
 * settings object step by step, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/TextLayout.h"
#include "platform/sdl/video/SdlFontBackend.h"

using namespace engine;

namespace {

// Layouts with the shipped DejaVu fonts through SDL_ttf, one canvas unit a pixel.
class TextLayoutTest : public testing::Test {
protected:
    SdlFontBackend& fonts = SdlFontBackend::Shared();
    FontFace Face(int size = 20, bool bold = false) { return {"DejaVuSans", bold, false, size}; }
    float Width(std::string_view s, int size = 20) { return static_cast<float>(fonts.MeasureWidth(Face(size), s)); }

    static std::vector<TextRun> Plain(std::string text) {
        TextRun r;
        r.text = std::move(text);
        return {r};
    }
    static TextLayoutSettings Box(float width, float height, int size = 20) {
        TextLayoutSettings s;
        s.fontSize = size;
        s.width = width;
        s.height = height;
        return s;
    }
    // The layout's text line by line (runs grouped by their line's top).
    static std::vector<std::string> Lines(const TextLayoutResult& r) {
        // The map sorts by top, so lines come out from top to bottom, and runs sharing a top are
        // joined in layout order. This suits text in a single face only: runs of different sizes
        // on one line have different tops and would be split.
        std::map<float, std::string> byLine;
        for (const auto& run : r.runs) byLine[run.y] += run.text;
        std::vector<std::string> out;
        for (auto& [y, text] : byLine) out.push_back(text);
        return out;
    }
};

TEST_F(TextLayoutTest, FontsAreShippedWithTheGame) {
    FontMetrics m;
    for (bool bold : {false, true})
        for (bool italic : {false, true}) EXPECT_TRUE(fonts.Metrics({"DejaVuSans", bold, italic, 20}, m));
    // The metrics here are those of the last face read, bold italic at 20 pixels.
    EXPECT_GT(m.lineSkip, 20);
    EXPECT_GT(fonts.MeasureWidth(Face(20, true), "Hidden"), fonts.MeasureWidth(Face(20), "Hidden"));
    EXPECT_GT(fonts.MeasureWidth(Face(), "Привет"), 0);
}

struct WrapCase {
    const char* text;
    const char* widthOf;  // the box is as wide as this text, plus a pixel
    std::vector<std::string> lines;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
    const WrapCase cases[] = {
        {"Find the golden key", "Find the golden key", {"Find the golden key"}},
        {"Find the golden key", "Find the golden", {"Find the golden", "key"}},
        {"Find the golden key", "Find the", {"Find the", "golden", "key"}},
        {"Find the golden key", "golden", {"Find", "the", "golden", "key"}},
        {"two\nlines", "two lines", {"two", "lines"}},
        {"keep\n  indent", "keep indent", {"keep", "  indent"}},
        {"Найдите золотой ключ", "Найдите", {"Найдите", "золотой", "ключ"}},
        {"Donaudampfschiff", "Donau", {"Donau", "dampf", "schiff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.widthOf);
        // The spare pixel keeps rounding from pushing the last word down, and the height of 500
        // leaves room for every case, so only width decides. A space at a wrap is dropped, but
        // spaces after a newline are kept as an indent. A word wider than the box is split where
        // it stops fitting: "Donau", "dampf", "schiff".
        const TextLayoutResult r = TextLayout::Build(fonts, Plain(c.text), Box(Width(c.widthOf) + 1, 500));
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
        // The limit is the box, which is the measured width plus 1, and half a pixel for rounding.
        for (const auto& run : r.runs) EXPECT_LE(run.x + run.width, Width(c.widthOf) + 1.5f) << run.text;
    }
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlock) {
    const float boxW = 400, boxH = 200;
    struct Case {
        TextAnchor anchor;
        // The share of the free space that lies before the text: 0 puts it at the left or top, 0.5
        // in the middle, 1 at the right or bottom. With the 400-wide box, a 70-wide word aligned
        // right would start at 330.
        float columnShare, rowShare;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 0.5f, 0}, {TextAnchor::UpperRight, 1, 0},
        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1},
    };
    const float w = Width("Kitchen");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayoutSettings s = Box(boxW, boxH);
        s.alignment = c.anchor;
        const TextLayoutResult r = TextLayout::Build(fonts, Plain("Kitchen"), s);
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_NEAR(r.runs[0].x, (boxW - w) * c.columnShare, 1.0f);
        EXPECT_NEAR(r.runs[0].y, (boxH - r.height) * c.rowShare, 1.0f);
    }
}

TEST_F(TextLayoutTest, TruncatesLinesBelowTheBoxButKeepsTheFirst) {
    FontMetrics m;
    fonts.Metrics(Face(), m);
    // Wide enough for one word and exactly two line skips high, so the three words need three
    // lines and the last is cut.
    TextLayoutSettings s = Box(Width("one") + 1, static_cast<float>(m.lineSkip * 2));
    const TextLayoutResult cut = TextLayout::Build(fonts, Plain("one two six"), s);
    EXPECT_EQ(Lines(cut), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(cut.fits);

    s.verticalOverflow = VerticalWrapMode::Overflow;
    // With overflow allowed, the same box keeps all three lines.
    EXPECT_EQ(TextLayout::Build(fonts, Plain("one two six"), s).lineCount, 3);

    s.height = 2;  // too small for anything: the first line still shows
    s.verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(TextLayout::Build(fonts, Plain("one two six"), s).lineCount, 1);

    // Line spacing spreads the lines.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = 2;
    const TextLayoutResult spread = TextLayout::Build(fonts, Plain("one two"), s);
    ASSERT_EQ(spread.runs.size(), 2u);
    // At spacing 2 the second line starts two line skips below the first instead of one.
    EXPECT_NEAR(spread.runs[1].y - spread.runs[0].y, 2.0f * static_cast<float>(m.lineSkip), 1.0f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextLayoutSettings s = Box(300, 60);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    for (const char* text : {"A rather long title for a small box", "Hi", "Вы нашли все предметы!"}) {
        SCOPED_TRACE(text);
        const TextLayoutResult best = TextLayout::Build(fonts, Plain(text), s);
        EXPECT_TRUE(best.fits);
        // Above the minimum, so the size was really found by fitting and is not the fallback used
        // when nothing fits.
        EXPECT_GT(best.fontSize, 10);
        // A 60-pixel font needs more than 60 pixels of line.
        EXPECT_LT(best.fontSize, 60);
        // Proves that no larger step was missed: the same box with fitting turned off and a font
        // one size up must not hold the text.
        TextLayoutSettings bigger = s;
        bigger.bestFit = false;
        bigger.fontSize = best.fontSize + 1;
        EXPECT_FALSE(TextLayout::Build(fonts, Plain(text), bigger).fits) << "size " << best.fontSize + 1 << " fits too";
    }
    // Nothing fits: the minimum size, cut.
    s.width = 20;
    s.height = 5;
    // When even the minimum is too big, the layout still uses it and does not shrink below 10.
    EXPECT_EQ(TextLayout::Build(fonts, Plain("Impossible to fit"), s).fontSize, 10);
}

TEST_F(TextLayoutTest, RichRunsTakeTheirOwnFacesOnOneLine) {
    std::vector<TextRun> runs(3);
    runs[0].text = "Find ";
    runs[1].text = "this";
    runs[1].bold = true;
    runs[1].size = 40;
    runs[2].text = " now";
    // The box's font size of 20 applies to the first and last runs, which set none, while the
    // middle run brings its own 40. The box is wide enough to rule out wrapping.
    const TextLayoutResult r = TextLayout::Build(fonts, runs, Box(1000, 200));
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[1].face.pixelSize, 40);
    EXPECT_TRUE(r.runs[1].face.bold);
    // All on one baseline: the small runs sit lower by the difference of ascents.
    FontMetrics small, big;
    fonts.Metrics(Face(20), small);
    fonts.Metrics({"DejaVuSans", true, false, 40}, big);
    // A run's y is its top, so on a shared baseline the taller face starts higher by exactly the
    // extra ascent.
    EXPECT_NEAR(r.runs[0].y - r.runs[1].y, static_cast<float>(big.ascent - small.ascent), 0.5f);
    // The first run's width includes its trailing space, or the bold word would touch "Find".
    EXPECT_NEAR(r.runs[1].x, r.runs[0].x + r.runs[0].width, 0.01f);
}

TEST_F(TextLayoutTest, PreferredSizeIgnoresTheBox) {
    // Far too small for the text in both directions, so a size that took the box into account
    // would come out wrapped or cut.
    TextLayoutSettings s = Box(10, 10);
    const Vector2 size = TextLayout::PreferredSize(fonts, Plain("Mosaic puzzle"), s);
    EXPECT_NEAR(size.x, Width("Mosaic puzzle"), 0.5f);
    FontMetrics m;
    fonts.Metrics(Face(), m);
    EXPECT_NEAR(size.y, static_cast<float>(m.lineSkip), 0.5f);
    s.pixelScale = 2;  // a canvas drawn at twice the size measures in canvas units all the same
    // The tolerance is wider here because glyph widths are rounded to whole pixels and do not
    // scale exactly from one font size to another.
    EXPECT_NEAR(TextLayout::PreferredSize(fonts, Plain("Mosaic puzzle"), s).x, Width("Mosaic puzzle"), 2.0f);
}

}  // namespace
