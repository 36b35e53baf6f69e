/*
 * Checks rich text from both sides: what a marked-up string parses into, and what is left when it
 * is cut, stripped or mapped. Parse cases compare whole run lists, so text, styles and run
 * boundaries must all agree. The cutting tests count visible letters only and tie Truncate,
 * VisibleText and VisibleLength together, so a change in what counts as a tag must reach all of
 * them at once. Markup that is not recognised counts as ordinary letters throughout.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"

using namespace engine;

namespace {

// The expected look of a run. Each modifier returns a changed copy, so kPlain.B().I() builds bold
// italic and leaves kPlain as it was. No colour and size 0 mean that no tag has set them.
struct Style {
    bool bold = false, italic = false;
    std::optional<Color> color;
    int size = 0;
    Style B() const { Style s = *this; s.bold = true; return s; }
    Style I() const { Style s = *this; s.italic = true; return s; }
    Style C(Color c) const { Style s = *this; s.color = c; return s; }
    Style S(int n) const { Style s = *this; s.size = n; return s; }
};
const Style kPlain;

TextRun R(std::string text, Style s = kPlain) { return TextRun{std::move(text), s.bold, s.italic, s.color, s.size}; }

constexpr Color kRed{1, 0, 0, 1};
// The green part is the hex pair CC, which is 204 of 255, so this matches #FFCC00 in either letter
// case.
constexpr Color kGold{1, 204 / 255.0f, 0, 1};

struct ParseCase {
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesTagsIntoRuns) {
    const ParseCase cases[] = {
        {"plain", {R("plain")}},
        {"", {}},
        {"a <b>bold</b> word", {R("a "), R("bold", kPlain.B()), R(" word")}},
        {"<i>lean <b>both</b></i>!", {R("lean ", kPlain.I()), R("both", kPlain.B().I()), R("!")}},
        {"<color=#FF0000>red</color>", {R("red", kPlain.C(kRed))}},
        {"<color=red>red</color>", {R("red", kPlain.C(kRed))}},
        {"<color=\"#ffcc00\">gold</color>", {R("gold", kPlain.C(kGold))}},
        {"<color=#FF000080>half</color>", {R("half", kPlain.C(Color{1, 0, 0, 128 / 255.0f}))}},
        {"<size=40>big</size> small", {R("big", kPlain.S(40)), R(" small")}},
        {"<b><size=30><color=red>x</color></size></b>", {R("x", kPlain.B().C(kRed).S(30))}},
        // Nested colours: the inner one wins until it closes.
        {"<color=red>a<color=#FFCC00>b</color>c</color>", {R("a", kPlain.C(kRed)), R("b", kPlain.C(kGold)), R("c", kPlain.C(kRed))}},
        // Open to the end of the text.
        {"<b>never closed", {R("never closed", kPlain.B())}},
        // Not tags: shown as written.
        {"1 < 2 and 3 > 2", {R("1 < 2 and 3 > 2")}},
        {"<u>under</u>", {R("<u>under</u>")}},
        {"<color=nope>x</color>", {R("<color=nope>x</color>")}},
        {"<size=0>x</size>", {R("<size=0>x</size>")}},
        {"<size=big>x</size>", {R("<size=big>x</size>")}},
        {"</b>stray", {R("</b>stray")}},
        // An end tag that is not the innermost one is text; the real ones still apply.
        {"<b><i>x</b></i>", {R("x</b>", kPlain.B().I()), R("", kPlain.B())}},
        {"half a tag <b", {R("half a tag <b")}},
        {"<b>Привет</b>, мир", {R("Привет", kPlain.B()), R(", мир")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parse returns no empty runs, so empty expected ones are dropped before comparing. In
        // "<b><i>x</b></i>" the </i> closes the italics and leaves bold open, but no letters
        // follow, so only "x</b>" remains.
        std::vector<TextRun> expected;
        for (const auto& r : c.runs)
            if (!r.text.empty()) expected.push_back(r);
        EXPECT_EQ(RichText::Parse(c.text), expected);
    }
}

struct TruncateCase {
    const char* text;
    size_t count;
    const char* expected;
};

TEST(RichTextTest, TruncateKeepsTagsWholeAndBalanced) {
    const TruncateCase cases[] = {
        {"Hello", 0, ""},
        {"Hello", 3, "Hel"},
        {"Hello", 99, "Hello"},
        {"a<b>bc</b>d", 1, "a"},
        {"a<b>bc</b>d", 2, "a<b>b</b>"},
        {"a<b>bc</b>d", 3, "a<b>bc</b>"},
        {"a<b>bc</b>d", 4, "a<b>bc</b>d"},
        {"<color=#FF0000>red</color> and <size=40>big</size>", 5, "<color=#FF0000>red</color> a"},
        {"<color=#FF0000>red</color> and <size=40>big</size>", 9, "<color=#FF0000>red</color> and <size=40>b</size>"},
        {"<b><i>deep</i></b>", 2, "<b><i>de</i></b>"},
        // Letters, not bytes: Cyrillic takes two bytes a letter.
        {"<b>Жук</b> ест", 2, "<b>Жу</b>"},
        {"<b>Жук</b> ест", 5, "<b>Жук</b> е"},
        // Text that only looks like a tag is letters and may be cut.
        {"1 <u> 2", 4, "1 <u"},
    };
    // Tags cost nothing and letters cost one each. Cutting the colour and size example at 5 takes
    // "red", the space and "a", so the colour pair stays whole and the size tag, which has no
    // letter yet, is left out.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.count));
        const std::string cut = RichText::Truncate(c.text, c.count);
        EXPECT_EQ(cut, c.expected);
        // A count past the end is capped by the source: "Hello" cut at 99 still has 5 visible
        // letters.
        EXPECT_EQ(RichText::VisibleLength(cut), std::min(c.count, RichText::VisibleLength(c.text)));
    }
}

TEST(RichTextTest, TypingLetterByLetterNeverShowsMarkup) {
    const std::string text = "Find the <color=#FFCC00><b>golden key</b></color> in the <i>attic</i>.";
    const std::string visible = RichText::VisibleText(text);
    EXPECT_EQ(visible, "Find the golden key in the attic.");
    const size_t n = RichText::VisibleLength(text);
    // Both ends are included, from nothing typed to the whole text. The visible text is plain
    // ASCII, so the byte offset in substr is also the letter count; with Cyrillic the two would
    // part.
    for (size_t i = 0; i <= n; ++i) {
        const std::string typed = RichText::Truncate(text, i);
        // Every prefix shows exactly the first i letters of the visible text, no markup.
        EXPECT_EQ(RichText::VisibleText(typed), visible.substr(0, i)) << typed;
        // And its tags are balanced: nothing is left open for the next letter to inherit.
        EXPECT_EQ(RichText::Truncate(typed, n), typed);
    }
}

TEST(RichTextTest, MapVisibleLeavesTagsAlone) {
    auto upper = [](std::string_view s) {
        std::string out(s);
        // toupper is undefined for negative values other than EOF, so the char goes through
        // unsigned char first.
        for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return out;
    };
    EXPECT_EQ(RichText::MapVisible("a <color=red>b</color> <size=20>c</size>", upper),
              "A <color=red>B</color> <size=20>C</size>");
    // An unrecognised tag is visible text, so its own letters reach the mapping too, unlike the
    // colour name in the case above.
    EXPECT_EQ(RichText::MapVisible("<u>x</u>", upper), "<U>X</U>");
}

}  // namespace
