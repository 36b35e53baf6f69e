#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the label's colour
    int size = 0;                // 0: the label's size
    constexpr bool operator==(const TextRun&) const = default;
};

// The label markup: <b>, <i>, <color=...> and <size=N>, each closed by its own end tag
// (</b>, </i>, </color>, </size>). Colours are #RRGGBB, #RRGGBBAA or a plain name (black,
// white, red, green, blue, yellow, cyan, magenta, orange, purple, grey, brown), quotes allowed.
//
// Anything else that looks like a tag (an unknown name, a bad value, an end tag that does not
// close the innermost open tag, a '<' with no '>') is ordinary text and shows as written; an
// open tag without its end applies to the end of the text. Visible text is what shows: the text
// without its tags.
class RichText {
public:
    // The runs of the text in order; neighbours of the same style are joined, empty runs dropped.
    static std::vector<TextRun> Parse(std::string_view text);
    static std::string VisibleText(std::string_view text);
    // Visible code points.
    static size_t VisibleLength(std::string_view text);
    // The first `count` visible code points with the markup that applies to them, every tag
    // still open closed at the cut: for typing a text out letter by letter without ever showing
    // half a tag.
    static std::string Truncate(std::string_view text, size_t count);
    // Rewrites the visible stretches between tags (upper-casing a label) and keeps the tags.
    static std::string MapVisible(std::string_view text, const std::function<std::string(std::string_view)>& map);

    // A colour value as tags write it.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
