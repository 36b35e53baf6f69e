#pragma once

#include <string>
#include <string_view>

#include "engine/render/Graphic.h"
#include "engine/render/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text label laid out in its element's rectangle. The font is a family name of the fonts
// shipped under assets/Fonts ("DejaVuSans") with a style; the size is in canvas units. With rich
// text on, the markup of RichText applies; run colours replace the label's colour, and the
// label's alpha multiplies them all.
//
// A label on an object tagged "UpperCase" shows its text upper-cased by the Unicode rules of the
// language set with SetUpperCaseLanguage; the tag and the language are read when the text is
// set, as a phone game's label does. Markup is never upper-cased.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void AppendText(std::string_view more);
    // What shows: the text after upper-casing, markup included.
    const std::string& displayedText() const { return displayed_; }

    const std::string& font() const { return family_; }
    void SetFont(std::string family);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int size);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);

    // The language whose rules upper-case labels tagged "UpperCase"; the game sets it with the
    // player's language.
    static void SetUpperCaseLanguage(std::string languageCode);
    static const std::string& upperCaseLanguage();

    // The laid-out label at a pixel scale (target pixels per canvas unit), cached until the
    // text, a setting, the rectangle or the scale changes. Empty without a font backend.
    const TextLayoutResult& Layout(float pixelScale) const;
    // The size the text needs unwrapped, in canvas units, at the canvas's scale.
    float preferredWidth() const;
    float preferredHeight() const;
    // Size used by the last layout (the best-fit result).
    int cachedTextSize() const { return layout_.fontSize; }

    void Draw(DrawContext& context) const override;

private:
    void Changed() { ++version_; }
    TextLayoutSettings Settings(float pixelScale) const;
    std::vector<TextRun> Runs() const;
    float CanvasPixelScale() const;

    std::string text_;
    std::string displayed_;
    std::string family_ = "DejaVuSans";
    FontStyle style_ = FontStyle::Normal;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    float lineSpacing_ = 1;
    bool richText_ = true;
    uint64_t version_ = 1;

    mutable TextLayoutResult layout_;
    mutable uint64_t layoutVersion_ = 0;
    mutable float layoutScale_ = 0;
    mutable Vector2 layoutSize_;
};

}  // namespace engine
