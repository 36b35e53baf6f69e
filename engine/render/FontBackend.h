#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One font at one size: the family as the game names it ("DejaVuSans"), its style, and the
// size in pixels of the target it is drawn to.
struct FontFace {
    std::string family = "DejaVuSans";
    bool bold = false;
    bool italic = false;
    int pixelSize = 16;
    bool operator==(const FontFace&) const = default;
};

struct FontFaceHash {
    size_t operator()(const FontFace& f) const {
        return std::hash<std::string>()(f.family) ^ (static_cast<size_t>(f.pixelSize) << 2) ^
               (f.bold ? 0x9e3779b9u : 0u) ^ (f.italic ? 0x7f4a7c15u : 0u);
    }
};

// Vertical measures of a face in pixels: the baseline lies `ascent` below the top of a line,
// and lines follow each other `lineSkip` apart.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;  // below the baseline, positive
    int lineSkip = 0;
};

// Coverage of a rasterised run: one byte a pixel, rows from the top; the run's top row is the
// top of its line (ascent above the baseline).
struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Measures and rasterises runs of UTF-8 text in a face. The SDL backend implements it with
// SDL_ttf over the DejaVu fonts under assets/Fonts; labels reach it through Current(). A face
// that cannot be loaded measures as nothing and rasterises nothing (the backend logs it once).
class FontBackend {
public:
    virtual ~FontBackend() = default;
    virtual bool Metrics(const FontFace& face, FontMetrics& out) = 0;
    // Advance width of the run in pixels, kerning included.
    virtual int MeasureWidth(const FontFace& face, std::string_view utf8) = 0;
    virtual bool Rasterise(const FontFace& face, std::string_view utf8, AlphaBitmap& out) = 0;

    static FontBackend* Current();
    static void SetCurrent(FontBackend* backend);
};

}  // namespace engine
