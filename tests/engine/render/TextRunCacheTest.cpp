#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontBackend.h"
#include "engine/render/TextRunCache.h"

using namespace engine;

namespace {

// Every run is a block as wide as its text is long at 8 pixels a character, 32 pixels high.
class BlockFonts : public FontBackend {
public:
    bool Metrics(const FontFace&, FontMetrics& out) override {
        out = {24, 8, 32};
        return true;
    }
    int MeasureWidth(const FontFace&, std::string_view utf8) override { return static_cast<int>(utf8.size()) * 8; }
    bool Rasterise(const FontFace& face, std::string_view utf8, AlphaBitmap& out) override {
        out.width = MeasureWidth(face, utf8);
        out.height = 32;
        out.coverage.assign(static_cast<size_t>(out.width) * 32, 200);
        return true;
    }
};

// A long line of a level's own (a story's sentence, a points text): 1,000 pixels wide.
std::string LongLine(int i) { return std::to_string(1000 + i) + std::string(121, 'x'); }

TEST(TextRunCacheTest, LongLinesNoLongerShownGoOnceTheyTakeTooMuch) {
    BlockFonts fonts;
    TextRunCache cache;
    const FontFace face;
    const size_t perRun = 1000 * 32 * 4;
    const int lines = static_cast<int>(TextRunCache::kSoftBytes / perRun) + 8;  // a few levels' worth
    for (int i = 0; i < lines; ++i) {
        cache.Get(fonts, face, LongLine(i));
        cache.BeginFrame();
    }
    ASSERT_GT(cache.bytes(), TextRunCache::kSoftBytes);
    // The label still on screen is drawn every frame; the others were shown once, long ago.
    for (uint64_t f = 0; f <= TextRunCache::kStaleFrames; ++f) {
        cache.Get(fonts, face, "Points to next star 500");
        cache.BeginFrame();
    }
    EXPECT_LE(cache.bytes(), TextRunCache::kSoftBytes);
    EXPECT_LT(cache.size(), static_cast<size_t>(lines));
    const uint64_t rasterised = cache.rasterisedCount();
    cache.Get(fonts, face, "Points to next star 500");
    EXPECT_EQ(cache.rasterisedCount(), rasterised);
}

TEST(TextRunCacheTest, ASmallCacheKeepsRunsNotShownForAWhile) {
    BlockFonts fonts;
    TextRunCache cache;
    const FontFace face;
    cache.Get(fonts, face, "Pause");
    cache.Get(fonts, face, "Resume");
    for (uint64_t f = 0; f < 10 * TextRunCache::kStaleFrames; ++f) cache.BeginFrame();
    // A pop-up opened again shows its labels without rasterising them anew.
    const uint64_t rasterised = cache.rasterisedCount();
    cache.Get(fonts, face, "Pause");
    cache.Get(fonts, face, "Resume");
    EXPECT_EQ(cache.rasterisedCount(), rasterised);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
