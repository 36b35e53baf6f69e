/*
 * Holds a label's text and style, lays the text out on demand and draws one textured quad per
 * placed run. SetText derives displayed_ from the raw text_, and layout, measuring and drawing
 * read displayed_. Style setters report through Changed(), while Layout keeps one result and
 * rebuilds it when the version, pixel scale or rectangle size differs. Layout positions are in
 * scaled pixels, which Draw divides by the canvas scale to return to local units.
 */
#include "engine/render/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/TextRunCache.h"
#include "engine/text/Unicode.h"

namespace engine {
namespace {

std::string& Language() {
    static std::string language = "en";
    return language;
}

}  // namespace

// Shared by all labels. Existing ones keep their current letters until their next SetText, because
// upper-casing happens there and not while drawing.
void Text::SetUpperCaseLanguage(std::string languageCode) { Language() = std::move(languageCode); }

const std::string& Text::upperCaseLanguage() { return Language(); }

void Text::SetText(std::string text) {
    text_ = std::move(text);
    // The tag is read here alone, so tagging an object later shows no effect until the text is set
    // again. text_ keeps the original letters either way.
    const bool upper = gameObject() && gameObject()->CompareTag("UpperCase");
    std::string shown;
    if (!upper) {
        shown = text_;
    } else if (richText_) {
        const std::string& language = Language();
        // Maps the visible stretches and leaves the tags as typed: "<b>go</b>" becomes
        // "<b>GO</b>".
        shown = RichText::MapVisible(text_, [&language](std::string_view part) { return UpperCase(part, language); });
    } else {
        shown = UpperCase(text_, Language());
    }
    // Labels set to the same text every frame (a clock between ticks) keep their layout.
    if (shown == displayed_) return;
    displayed_ = std::move(shown);
    Changed();
}

// Appends to the raw text, not the displayed one, and derives the whole string again, so an added
// end tag can close a tag opened earlier.
void Text::AppendText(std::string_view more) { SetText(text_ + std::string(more)); }

void Text::SetFont(std::string family) {
    family_ = std::move(family);
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    style_ = style;
    Changed();
}

void Text::SetFontSize(int size) {
    // Sizes below 1 are raised to 1, here and in the best-fit limits, so layout never gets a zero
    // or negative size.
    fontSize_ = size > 0 ? size : 1;
    Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontal_ = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    vertical_ = mode;
    Changed();
}

void Text::SetResizeTextForBestFit(bool on) {
    bestFit_ = on;
    Changed();
}

void Text::SetResizeTextMinSize(int size) {
    minSize_ = size > 0 ? size : 1;
    Changed();
}

void Text::SetResizeTextMaxSize(int size) {
    maxSize_ = size > 0 ? size : 1;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    // Upper-casing depends on richText_, so displayed_ has to be derived again. SetText takes its
    // argument by value, which makes passing text_ itself fine.
    SetText(text_);
    Changed();  // the same characters parse differently
}

// Plain text becomes a single run with default style, meaning the label's own colour and size.
// Empty text gives no runs, just as Parse does.
std::vector<TextRun> Text::Runs() const {
    if (richText_) return RichText::Parse(displayed_);
    if (displayed_.empty()) return {};
    TextRun run;
    run.text = displayed_;
    return {run};
}

TextLayoutSettings Text::Settings(float pixelScale) const {
    TextLayoutSettings s;
    s.family = family_;
    s.bold = style_ == FontStyle::Bold || style_ == FontStyle::BoldAndItalic;
    s.italic = style_ == FontStyle::Italic || style_ == FontStyle::BoldAndItalic;
    s.fontSize = fontSize_;
    s.pixelScale = pixelScale > 0 ? pixelScale : 1;
    // Without a rect transform the width and height keep the defaults of TextLayoutSettings.
    if (RectTransform* rt = rectTransform()) {
        const Vector2 size = rt->size();
        s.width = size.x;
        s.height = size.y;
    }
    s.alignment = alignment_;
    s.horizontalOverflow = horizontal_;
    s.verticalOverflow = vertical_;
    s.lineSpacing = lineSpacing_;
    s.bestFit = bestFit_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    return s;
}

// The returned reference is to the single cached layout, so a later call with another scale or
// size replaces what it shows. Alternating between two scales rebuilds every time.
const TextLayoutResult& Text::Layout(float pixelScale) const {
    RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2{};
    // Size is part of the key because the rectangle belongs to the RectTransform and can change
    // without a call to this label's setters.
    if (layoutVersion_ == version_ && layoutScale_ == pixelScale && layoutSize_ == size) return layout_;
    FontBackend* fonts = FontBackend::Current();
    layout_ = fonts ? TextLayout::Build(*fonts, Runs(), Settings(pixelScale)) : TextLayoutResult{};
    layoutVersion_ = version_;
    layoutScale_ = pixelScale;
    layoutSize_ = size;
    return layout_;
}

float Text::CanvasPixelScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Measured anew on each call without touching the cached layout, so callers that need it often
// should hold on to the result. Gives 0 while there is no font backend.
float Text::preferredWidth() const {
    FontBackend* fonts = FontBackend::Current();
    if (!fonts) return 0;
    const float scale = CanvasPixelScale();
    return TextLayout::PreferredSize(*fonts, Runs(), Settings(scale)).x;
}

float Text::preferredHeight() const {
    FontBackend* fonts = FontBackend::Current();
    if (!fonts) return 0;
    const float scale = CanvasPixelScale();
    return TextLayout::PreferredSize(*fonts, Runs(), Settings(scale)).y;
}

void Text::Draw(DrawContext& context) const {
    RectTransform* rt = rectTransform();
    FontBackend* fonts = FontBackend::Current();
    if (!rt || !fonts || !context.text || displayed_.empty()) return;
    const float scale = context.canvasScale > 0 ? context.canvasScale : 1.0f;
    const TextLayoutResult& layout = Layout(scale);
    const Rect r = rt->rect();
    const Transform::Affine m = transform()->LocalToWorld();
    const Color base = color();
    for (const PlacedRun& run : layout.runs) {
        const TextRunCache::Entry& entry = context.text->Get(*fonts, run.face, run.text);
        if (!entry.texture) continue;
        // The entry's size is in pixels; dividing by the scale gives canvas units, which the
        // transform then scales up again.
        const float w = static_cast<float>(entry.width) / scale, h = static_cast<float>(entry.height) / scale;
        // Layout y counts down from the top of the rectangle while rectangles count up, so the
        // run's bottom edge is yMax - y - h. At scale 2 with yMax 50, run.y 20 and a texture 40
        // high: 50 - 10 - 20 = 20.
        const Rect local{r.x + run.x / scale, r.yMax() - run.y / scale - h, w, h};
        auto corners = context.Corners(m, local);
        // Text drawn one texel to one pixel stays sharp: snap an upright run to whole pixels.
        const float pw = corners[1].x - corners[0].x, ph = corners[3].y - corners[0].y;
        // The equal coordinates rule out rotation and skew, and the size tests rule out extra
        // scaling and mirroring. Runs that fail keep their exact corners.
        if (corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
            std::fabs(pw - static_cast<float>(entry.width)) < 1.0f && std::fabs(ph - static_cast<float>(entry.height)) < 1.0f) {
            // Rounds one corner and adds the texture's size; rounding both corners separately
            // could stretch the run by a pixel. A run 33 wide at x 10.4 covers 10 to 43.
            const float x0 = std::round(corners[0].x), y0 = std::round(corners[0].y);
            const float x1 = x0 + static_cast<float>(entry.width), y1 = y0 + static_cast<float>(entry.height);
            corners = {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y1}};
        }
        Color c = run.color ? *run.color : base;
        c.a *= base.a;
        context.list.AddQuad(entry.texture, corners, {0, 0, 1, 1}, context.Tint(c));
    }
}

}  // namespace engine
