#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontBackend.h"
#include "engine/render/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
    std::string family = "DejaVuSans";
    bool bold = false;
    bool italic = false;
    int fontSize = 14;          // canvas units
    float pixelScale = 1;       // target pixels per canvas unit
    float width = 160;          // the box, canvas units
    float height = 30;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

// A run placed in the box: pixels from the box's top-left corner (y down) to the top of the
// run's line at its face's ascent.
struct PlacedRun {
    FontFace face;
    std::string text;
    float x = 0, y = 0;
    float width = 0;
    std::optional<Color> color;
};

struct TextLayoutResult {
    std::vector<PlacedRun> runs;
    int fontSize = 0;       // the size used (best fit may have shrunk it), canvas units
    int lineCount = 0;
    float width = 0;        // widest line, pixels
    float height = 0;       // all lines, pixels
    bool fits = true;       // nothing was cut, no word was broken, nothing overflows the box
};

// Lays runs out in a box: greedy word wrapping at spaces (a word longer than a line is broken
// between letters), explicit line breaks, alignment of each line and of the block, line
// spacing, truncation of the lines below the box (the first line always stays), and best fit:
// the largest size from min to max at which the text fits, else the minimum.
class TextLayout {
public:
    static TextLayoutResult Build(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
    // Width of the longest line without wrapping and the height of all lines, in canvas units.
    static Vector2 PreferredSize(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

private:
    static TextLayoutResult AtSize(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& s,
                                   int fontSize, bool wrap, bool truncate);
};

}  // namespace engine
