/*
 * Turns label markup into styled runs, plain text, or markup that has been cut short or rewritten.
 * Tokenise is the one scanner: it asks ReadTag about each '<' and keeps a stack of open tags, so
 * an end tag reaches its callers only after the start tag it matches. Parse, VisibleText,
 * VisibleLength, Truncate and MapVisible all walk those tokens, which keeps them agreed on what
 * counts as visible. Tokens view the caller's string without copying it, so that string must
 * outlive them.
 */
#include "engine/render/RichText.h"

#include <cctype>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

enum class TagKind { B, I, Color, Size };

// One piece of the input. Text tokens use just raw; color is meaningful on an opening Color tag
// and size on an opening Size tag, and elsewhere both keep their defaults.
struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    std::string_view raw;  // the text, or the whole tag with its brackets
    TagKind tag = TagKind::B;
    Color color;
    int size = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters for UTF-8 bytes above 127: tolower is undefined for
    // negative values other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of equal quotes. The length test keeps a lone quote from counting as both ends,
// and a mismatched pair stays in the value, which then fails to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Reads "<...>" at the start of `text` as a tag; none when it is not one we know.
std::optional<Token> ReadTag(std::string_view text) {
    // Needs text[0] to be '<', which Tokenise checks before calling.
    const size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = text.substr(1, close - 1);
    // Another '<' before the '>' means the real tag may start later: in "1 < 2 <i>" the first '<'
    // is refused and the scan goes on to find "<i>".
    if (inner.find('<') != std::string_view::npos) return std::nullopt;
    Token t;
    t.raw = text.substr(0, close + 1);
    if (!inner.empty() && inner.front() == '/') {
        const std::string name = Lower(inner.substr(1));
        t.type = Token::Type::Close;
        if (name == "b") t.tag = TagKind::B;
        else if (name == "i") t.tag = TagKind::I;
        else if (name == "color") t.tag = TagKind::Color;
        else if (name == "size") t.tag = TagKind::Size;
        else return std::nullopt;
        return t;
    }
    t.type = Token::Type::Open;
    const size_t eq = inner.find('=');
    // With no '=', eq is npos and substr takes the whole of inner, so one expression serves both
    // forms. The branches below then insist on the right form: "<b=1>" and "<color>" are both
    // text.
    const std::string name = Lower(inner.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(inner.substr(eq + 1));
    if (name == "b" && eq == std::string_view::npos) {
        t.tag = TagKind::B;
    } else if (name == "i" && eq == std::string_view::npos) {
        t.tag = TagKind::I;
    } else if (name == "color" && eq != std::string_view::npos) {
        auto c = RichText::ParseColor(value);
        if (!c) return std::nullopt;
        t.tag = TagKind::Color;
        t.color = *c;
    } else if (name == "size" && eq != std::string_view::npos) {
        // Four digits at most keeps n at 9999 or below, so the sum cannot overflow. "24" builds up
        // as 2, then 2 * 10 + 4 = 24.
        if (value.empty() || value.size() > 4) return std::nullopt;
        int n = 0;
        for (char ch : value) {
            if (ch < '0' || ch > '9') return std::nullopt;
            n = n * 10 + (ch - '0');
        }
        // Zero is refused because a run's size of 0 already stands for the label's own size.
        if (n <= 0) return std::nullopt;
        t.tag = TagKind::Size;
        t.size = n;
    } else {
        return std::nullopt;
    }
    return t;
}

// Splits the text into visible stretches and the tags that take effect. An end tag counts only
// when it closes the innermost open tag; otherwise it is text.
std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    std::vector<TagKind> open;
    size_t textStart = 0;
    auto flush = [&](size_t end) {
        // Tags that touch, or a tag at either end of the text, leave nothing between them, so no
        // empty Text token is made.
        if (end <= textStart) return;
        Token t;
        t.raw = text.substr(textStart, end - textStart);
        tokens.push_back(t);
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        auto tag = ReadTag(text.substr(i));
        if (tag && tag->type == Token::Type::Close && (open.empty() || open.back() != tag->tag)) tag.reset();
        if (!tag) {
            // Steps over just this character and leaves textStart alone, so the refused '<' joins
            // the current stretch and a tag right behind it is still found.
            ++i;
            continue;
        }
        // The text before the tag must go out before the tag itself to keep source order. For
        // "a<b>c</b>": flush(1) emits "a", i and textStart become 4, flush(5) emits "c", and the
        // last flush at 9 finds nothing.
        flush(i);
        if (tag->type == Token::Type::Open)
            open.push_back(tag->tag);
        else
            open.pop_back();
        tokens.push_back(*tag);
        i += tag->raw.size();
        textStart = i;
    }
    flush(text.size());
    return tokens;
}

// Gives the lower-case form even when the tag was opened as "<B>"; ReadTag ignores case in names,
// so the pair still matches.
std::string CloseTag(TagKind kind) {
    switch (kind) {
        case TagKind::B: return "</b>";
        case TagKind::I: return "</i>";
        case TagKind::Color: return "</color>";
        case TagKind::Size: return "</size>";
    }
    return {};
}

// Value of one hex digit, or -1, which ParseColor takes as a bad colour.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and six digits fill just the first three channels. "#FF8000" gives
        // 255/255 = 1, 128/255 = about 0.5 and 0, fully opaque.
        float channel[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            const int hi = Hex(hex[2 * k]), lo = Hex(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},       {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}},      {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
    };
    // Names match in any case, since the table is lower case and the value is lowered first.
    const std::string name = Lower(value);
    for (const auto& n : kNames)
        if (name == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    // Counters rather than flags, so in "<b>a<b>b</b>c</b>" the "c" is still bold. Colours and
    // sizes are stacks: the innermost value wins and the outer one returns when it closes.
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    for (const Token& t : Tokenise(text)) {
        switch (t.type) {
            case Token::Type::Text: {
                TextRun run{std::string(t.raw), bold > 0, italic > 0,
                            colors.empty() ? std::nullopt : std::optional<Color>(colors.back()),
                            sizes.empty() ? 0 : sizes.back()};
                // Tags can come and go without changing the style: "a<b></b>c" gives two Text
                // tokens of equal style, joined here into one run "ac".
                if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
                    runs.back().color == run.color && runs.back().size == run.size)
                    runs.back().text += run.text;
                else
                    runs.push_back(std::move(run));
                break;
            }
            case Token::Type::Open:
                if (t.tag == TagKind::B) ++bold;
                if (t.tag == TagKind::I) ++italic;
                if (t.tag == TagKind::Color) colors.push_back(t.color);
                if (t.tag == TagKind::Size) sizes.push_back(t.size);
                break;
            case Token::Type::Close:
                // No check for an empty stack or a count below zero is needed, because Tokenise
                // passes on an end tag only when it closes the innermost open one.
                if (t.tag == TagKind::B) --bold;
                if (t.tag == TagKind::I) --italic;
                if (t.tag == TagKind::Color) colors.pop_back();
                if (t.tag == TagKind::Size) sizes.pop_back();
                break;
        }
    }
    return runs;
}

std::string RichText::VisibleText(std::string_view text) {
    std::string out;
    for (const Token& t : Tokenise(text))
        if (t.type == Token::Type::Text) out += t.raw;
    return out;
}

size_t RichText::VisibleLength(std::string_view text) {
    size_t n = 0;
    for (const Token& t : Tokenise(text))
        if (t.type == Token::Type::Text) n += CodePointCount(t.raw);
    return n;
}

// Copies tokens until count code points are out. End tags met right after the last letter are
// still copied: "<b>abc</b>d" cut at 2 gives "<b>ab</b>", stopping at "d". A count of 0 gives an
// empty string.
std::string RichText::Truncate(std::string_view text, size_t count) {
    std::string out;
    std::vector<TagKind> open;
    size_t shown = 0;
    for (const Token& t : Tokenise(text)) {
        if (t.type == Token::Type::Text) {
            if (shown >= count) break;
            for (const Utf8CodePoint& cp : Utf8CodePoints(t.raw)) {
                if (shown >= count) break;
                out += cp.bytes;
                ++shown;
            }
        } else if (t.type == Token::Type::Open) {
            // A tag that would open after the last letter shown would open an empty stretch.
            if (shown >= count) break;
            out += t.raw;
            open.push_back(t.tag);
        } else {
            out += t.raw;
            open.pop_back();
        }
    }
    // Innermost first, as nesting demands. "<b>a<i>b</i></b>" cut at 1 stops before "<i>" and gets
    // its "</b>" here; a tag the author never closed is also closed here, even when nothing was
    // cut.
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += CloseTag(*it);
    return out;
}

// The map sees each stretch separately, so it cannot look across a tag. Unknown tags such as "<u>"
// are part of the text and get mapped too.
std::string RichText::MapVisible(std::string_view text, const std::function<std::string(std::string_view)>& map) {
    std::string out;
    for (const Token& t : Tokenise(text)) out += t.type == Token::Type::Text ? map(t.raw) : std::string(t.raw);
    return out;
}

}  // namespace engine
