/*
 * Breaks styled text runs into lines, measures them through the font backend and gives each piece
 * a pixel position in the box. Build chooses the font size and calls AtSize once, or repeatedly
 * under best fit; PreferredSize calls it with wrapping and truncation off. AtSize goes through the
 * lines in order: fill them, trim and measure them, stack them downwards, then align them. Box and
 * sizes arrive in canvas units and are multiplied by pixelScale on entry, so the results are in
 * pixels.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Segment {
    FontFace face;
    std::string text;
    std::optional<Color> color;
};

// The width summed here from separately measured atoms only decides where to wrap; placing uses
// widths measured afresh on the finished segments.
struct Line {
    std::vector<Segment> segments;
    float width = 0;        // measured while filling
    bool hasWord = false;   // anything but spaces
    bool wrapped = false;   // begun by wrapping, not by a line break
};

enum class AtomKind { Word, Space, Break };

struct Atom {
    AtomKind kind;
    std::string_view text;
};

// Splits text into words, stretches of spaces or tabs, and single line breaks: "a  b\n" gives a
// word, one two-character space, a word and a break. The views point into the given text, which
// must outlive them. Comparing bytes works for UTF-8, as no byte of a multi-byte character equals
// these ASCII values.
std::vector<Atom> Atoms(std::string_view text) {
    std::vector<Atom> atoms;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            atoms.push_back({AtomKind::Break, text.substr(i, 1)});
            ++i;
            continue;
        }
        const bool space = text[i] == ' ' || text[i] == '\t';
        size_t j = i;
        while (j < text.size() && text[j] != '\n' && ((text[j] == ' ' || text[j] == '\t') == space)) ++j;
        atoms.push_back({space ? AtomKind::Space : AtomKind::Word, text.substr(i, j - i)});
        i = j;
    }
    return atoms;
}

// Rounds to the nearest pixel but never below 1: size 14 at scale 1.5 gives 21, size 1 at scale
// 0.3 gives 1.
int PixelSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

}  // namespace

TextLayoutResult TextLayout::AtSize(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& s,
                                    int fontSize, bool wrap, bool truncate) {
    TextLayoutResult result;
    result.fontSize = fontSize;
    const float boxW = s.width * s.pixelScale, boxH = s.height * s.pixelScale;
    FontFace base{s.family, s.bold, s.italic, PixelSize(fontSize, s.pixelScale)};

    // One line exists from the start, so lines.back() is valid and empty text still counts as one
    // line.
    std::vector<Line> lines(1);
    // Neighbours of equal face and colour grow one segment, so that the later measuring sees them
    // as continuous text.
    auto append = [&](const FontFace& face, const std::optional<Color>& color, std::string_view text, float width) {
        Line& line = lines.back();
        if (!line.segments.empty() && line.segments.back().face == face && line.segments.back().color == color)
            line.segments.back().text += text;
        else
            line.segments.push_back({face, std::string(text), color});
        line.width += width;
    };

    for (const TextRun& run : runs) {
        // A run can add bold or italic but not take away the label's. A run with its own size
        // keeps it whatever fontSize is being tried, so best fit does not shrink it.
        FontFace face{s.family, s.bold || run.bold, s.italic || run.italic,
                      PixelSize(run.size > 0 ? run.size : fontSize, s.pixelScale)};
        for (const Atom& atom : Atoms(run.text)) {
            if (atom.kind == AtomKind::Break) {
                // This line is not marked wrapped, so spaces typed after a line break stay as
                // indentation.
                lines.emplace_back();
                continue;
            }
            if (atom.kind == AtomKind::Space) {
                // Spaces that would start a wrapped line are dropped there.
                if (lines.back().wrapped && lines.back().segments.empty()) continue;
                append(face, run.color, atom.text, static_cast<float>(fonts.MeasureWidth(face, atom.text)));
                continue;
            }
            float w = static_cast<float>(fonts.MeasureWidth(face, atom.text));
            // Half a pixel of slack absorbs rounding: in a box of 100, a line of 80 takes a word
            // of 20.4 but not one of 21. Without hasWord, a line holding only indentation would be
            // left behind empty of words.
            if (wrap && lines.back().width + w > boxW + 0.5f && lines.back().hasWord) {
                lines.emplace_back().wrapped = true;
            }
            if (wrap && w > boxW + 0.5f) {
                // Longer than a whole line: break between letters.
                result.fits = false;
                // Letters collect in piece until the next would overflow. With 20-pixel letters in
                // a box of 50, "abcde" becomes "ab", "cd" and "e". A letter wider than the box is
                // still placed, because an empty piece on a line without words starts no new line.
                std::string piece;
                for (const Utf8CodePoint& cp : Utf8CodePoints(atom.text)) {
                    std::string next = piece + std::string(cp.bytes);
                    const float nw = static_cast<float>(fonts.MeasureWidth(face, next));
                    if (lines.back().width + nw > boxW + 0.5f && (!piece.empty() || lines.back().hasWord)) {
                        if (!piece.empty()) {
                            append(face, run.color, piece, static_cast<float>(fonts.MeasureWidth(face, piece)));
                            lines.back().hasWord = true;
                        }
                        lines.emplace_back().wrapped = true;
                        piece = std::string(cp.bytes);
                    } else {
                        piece = std::move(next);
                    }
                }
                // The rest of the word stays open on the current line, so following words can
                // continue beside it.
                w = static_cast<float>(fonts.MeasureWidth(face, piece));
                append(face, run.color, piece, w);
                lines.back().hasWord = true;
                continue;
            }
            append(face, run.color, atom.text, w);
            lines.back().hasWord = true;
        }
    }

    // Lines are measured again as whole segments: kerning across words, trailing spaces off.
    struct Placed {
        float width = 0;
        FontMetrics metrics;
        std::vector<float> segmentWidths;
    };
    std::vector<Placed> placed(lines.size());
    FontMetrics baseMetrics;
    fonts.Metrics(base, baseMetrics);
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        // Trailing spaces would shift centred and right-aligned lines. A segment trimmed to
        // nothing is removed and trimming goes on in the one before it. Without wrapping, the
        // spaces stay and count towards the width.
        if (wrap) {
            while (!line.segments.empty()) {
                std::string& t = line.segments.back().text;
                while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
                if (!t.empty()) break;
                line.segments.pop_back();
            }
        }
        Placed& p = placed[i];
        // A line without segments keeps the label's own metrics, so blank lines have height. The
        // first segment replaces them instead of being compared, which lets a line of only small
        // text be lower than the base face.
        p.metrics = baseMetrics;
        bool first = true;
        for (const Segment& seg : line.segments) {
            FontMetrics m;
            fonts.Metrics(seg.face, m);
            if (first) {
                p.metrics = m;
                first = false;
            } else {
                p.metrics.ascent = std::max(p.metrics.ascent, m.ascent);
                p.metrics.descent = std::max(p.metrics.descent, m.descent);
                p.metrics.lineSkip = std::max(p.metrics.lineSkip, m.lineSkip);
            }
            const float w = static_cast<float>(fonts.MeasureWidth(seg.face, seg.text));
            p.segmentWidths.push_back(w);
            p.width += w;
        }
    }

    // Vertical placement: each line lineSkip * spacing below the previous.
    std::vector<float> tops(lines.size());
    float y = 0;
    size_t kept = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineHeight = static_cast<float>(placed[i].metrics.lineSkip);
        // With a box of 30 and lines of 16 at spacing 1, the second would end at 32, past 30.5, so
        // only the first is kept.
        if (truncate && i > 0 && y + lineHeight > boxH + 0.5f) {
            kept = i;
            result.fits = false;
            break;
        }
        tops[i] = y;
        y += i + 1 < lines.size() ? lineHeight * s.lineSpacing : lineHeight;
    }
    // The height ends at the last kept line's own lineSkip, with no spacing after it: two lines of
    // 20 at spacing 1.5 make 30 + 20 = 50.
    float total = 0;
    for (size_t i = 0; i < kept; ++i) {
        const float lineHeight = static_cast<float>(placed[i].metrics.lineSkip);
        total = tops[i] + lineHeight;
        result.width = std::max(result.width, placed[i].width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(kept);
    // The overflow modes still report a misfit here, which is what lets best fit shrink text that
    // would otherwise be allowed to spill.
    if (total > boxH + 0.5f) result.fits = false;
    if (!wrap && result.width > boxW + 0.5f) result.fits = false;

    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // The offset turns negative when the text is taller than the box: 50 in a box of 30, aligned
    // low, starts at -20 and spills over the top.
    const float blockY = (boxH - total) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
    for (size_t i = 0; i < kept; ++i) {
        const Placed& p = placed[i];
        float x = (boxW - p.width) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
        // All runs of a line share this baseline. If the line's ascent is 20, a smaller run with
        // ascent 12 is placed 8 pixels lower than the line's top.
        const float baseline = blockY + tops[i] + static_cast<float>(p.metrics.ascent);
        for (size_t k = 0; k < lines[i].segments.size(); ++k) {
            const Segment& seg = lines[i].segments[k];
            FontMetrics m;
            fonts.Metrics(seg.face, m);
            result.runs.push_back({seg.face, seg.text, x, baseline - static_cast<float>(m.ascent), p.segmentWidths[k], seg.color});
            x += p.segmentWidths[k];
        }
    }
    return result;
}

TextLayoutResult TextLayout::Build(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate;
    if (!s.bestFit) return AtSize(fonts, runs, s, s.fontSize, wrap, truncate);
    // Keeps the range ordered and positive: a minimum of 50 with a maximum of 40 tries only 40,
    // and a minimum of 0 becomes 1.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
    // Fitting only gets harder as the size grows, so the largest size that fits is found by
    // halving the range.
    TextLayoutResult best = AtSize(fonts, runs, s, lo, wrap, truncate);
    if (!best.fits) return best;
    // best is always the layout made at lo. Every try is a full layout; 10 to 40 takes at most
    // five after the first.
    while (lo < hi) {
        // Rounding up guarantees progress: for 20 and 21 it tries 21, where rounding down would
        // give 20 and leave lo unchanged forever.
        const int mid = (lo + hi + 1) / 2;
        TextLayoutResult r = AtSize(fonts, runs, s, mid, wrap, truncate);
        if (r.fits) {
            lo = mid;
            best = std::move(r);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// Uses fontSize even when best fit is on. A scale of zero or less is replaced by 1 to avoid
// dividing by it.
Vector2 TextLayout::PreferredSize(FontBackend& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
    TextLayoutResult r = AtSize(fonts, runs, s, s.fontSize, false, false);
    const float scale = s.pixelScale > 0 ? s.pixelScale : 1;
    return {r.width / scale, r.height / scale};
}

}  // namespace engine
