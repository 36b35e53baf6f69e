/*
 * Tests UTF-8 decoding, encoding and repair against fixed sequences, the full range of scalar
 * values and random bytes. The functions are checked against one another as well as against
 * tables: the count has to match the list from CodePoints, and the sanitized text has to equal
 * that list joined. Ill-formed input is expected to turn into U+FFFD, while the Utf8CodePoints
 * range still hands out the original bytes.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/text/Strings.h"

namespace engine {
namespace {

// U+FFFD encoded as UTF-8, the form in which damaged input shows up in output strings.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8, CodePointsOverMixedScripts) {
    const std::string text = "a\xC3\xA7\xE6\x97\xA5\xF0\x9F\x98\x80\xD0\xB6 ";  // a ç 日 😀 ж space
    const std::vector<std::string> expected = {"a", "\xC3\xA7", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xD0\xB6", " "};
    EXPECT_EQ(CodePoints(text), expected);
    // The text is 13 bytes long, 1 + 2 + 3 + 4 + 2 + 1, so a byte count would be noticed here.
    EXPECT_EQ(CodePointCount(text), 6u);
    EXPECT_EQ(DecodeUtf8(text), U"a\u00E7\u65E5\U0001F600\u0436 ");
    EXPECT_TRUE(IsValidUtf8(text));

    std::string rebuilt;
    std::vector<char32_t> values;
    for (const Utf8CodePoint& c : Utf8CodePoints(text)) {
        EXPECT_TRUE(c.valid);
        rebuilt.append(c.bytes);
        values.push_back(c.value);
    }
    // Joining the byte slices gives the input back only if they neither overlap nor leave gaps.
    EXPECT_EQ(rebuilt, text);
    EXPECT_EQ(values, (std::vector<char32_t>{U'a', 0xE7, 0x65E5, 0x1F600, 0x436, U' '}));
}

TEST(Utf8, EmptyTextHasNoCodePoints) {
    EXPECT_TRUE(CodePoints("").empty());
    EXPECT_EQ(CodePointCount(""), 0u);
    EXPECT_EQ(Utf8CodePoints("").begin(), Utf8CodePoints("").end());
}

TEST(Utf8, NulIsAnOrdinaryCodePoint) {
    EXPECT_EQ(CodePoints(std::string("a\0b", 3)), (std::vector<std::string>{"a", std::string(1, '\0'), "b"}));
}

// Each ill-formed sequence (its maximal well-started part) is one U+FFFD.
TEST(Utf8, IllFormedSequencesBecomeOneReplacementEach) {
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> codePoints;
    };
    const std::string r = kReplacement;
    // E2 82 is a proper start of a three-byte sequence, so both bytes share one replacement. In E0
    // 80 AF the 80 may not follow E0, so E0 counts alone and the two leftover continuation bytes
    // count singly, which makes three.
    const Case cases[] = {
        {"stray high byte", "\xFF", {r}},
        {"lone continuation", "a\x80" "b", {"a", r, "b"}},
        {"two continuations", "\x80\x80", {r, r}},
        {"cut short at the end", "\xE2\x82", {r}},
        {"cut short before ASCII", "\xE2\x82" "a", {r, "a"}},
        {"lead without tail", "\xC3", {r}},
        {"lead then lead", "\xC3\xC3\xA7", {r, "\xC3\xA7"}},
        {"overlong two-byte", "\xC0\xAF", {r, r}},
        {"overlong three-byte", "\xE0\x80\xAF", {r, r, r}},
        {"surrogate", "\xED\xA0\x80", {r, r, r}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"F5 lead", "\xF5\x80", {r, r}},
        {"emoji cut short", "\xF0\x9F\x98", {r}},
        {"emoji cut short before text", "\xF0\x9F\x98" "x\xD0\xB6", {r, "x", "\xD0\xB6"}},
        {"largest code point", "\xF4\x8F\xBF\xBF", {"\xF4\x8F\xBF\xBF"}},
        {"last before surrogates", "\xED\x9F\xBF", {"\xED\x9F\xBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePoints(c.bytes), c.codePoints);
        EXPECT_EQ(CodePointCount(c.bytes), c.codePoints.size());
        EXPECT_EQ(SanitizeUtf8(c.bytes), Join(c.codePoints, ""));
        // Holds for this table only: its well-formed rows are single code points. A row with
        // several valid ones, or with U+FFFD itself as input, would need another rule.
        const bool wellFormed = c.codePoints.size() == 1 && c.codePoints[0] != r;
        EXPECT_EQ(IsValidUtf8(c.bytes), wellFormed);
    }
}

TEST(Utf8, IllFormedCodePointKeepsItsOriginalBytes) {
    const std::string text = "\xE2\x82" "a";
    // The two iterators come from separate range objects over the same text, so they have to be
    // comparable across ranges.
    std::vector<Utf8CodePoint> read(Utf8CodePoints(text).begin(), Utf8CodePoints(text).end());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read[0].valid);
    EXPECT_EQ(read[0].value, kReplacementCharacter);
    EXPECT_EQ(read[0].bytes, "\xE2\x82");
    EXPECT_TRUE(read[1].valid);
    EXPECT_EQ(read[1].bytes, "a");
}

TEST(Utf8, EveryScalarValueEncodesAndDecodesBack) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values and have no UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = EncodeUtf8(c);
        const Utf8CodePoint read = ReadCodePoint(bytes);
        // ASSERT stops at the first bad value; EXPECT could print over a million failures.
        ASSERT_TRUE(read.valid) << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(read.value, c);
        ASSERT_EQ(read.bytes.size(), bytes.size());
    }
    EXPECT_EQ(EncodeUtf8(0xD800), kReplacement);
    EXPECT_EQ(EncodeUtf8(0x110000), kReplacement);
    // These are the edges of the encoded lengths: 0x7FF is the last value in two bytes, 0x800 the
    // first in three and 0x10000 the first in four.
    EXPECT_EQ(EncodeUtf8(0x7FF).size(), 2u);
    EXPECT_EQ(EncodeUtf8(0x800).size(), 3u);
    EXPECT_EQ(EncodeUtf8(0x10000).size(), 4u);
}

// Random bytes never crash the decoder, and what comes out is always well-formed.
TEST(Utf8, RandomBytesAlwaysGiveWellFormedText) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        // The bytes are drawn as int and then cast, because the standard distributions do not
        // support char.
        for (int n = length(random); n > 0; --n) bytes.push_back(static_cast<char>(byte(random)));
        const std::string clean = SanitizeUtf8(bytes);
        ASSERT_TRUE(IsValidUtf8(clean));
        ASSERT_EQ(SanitizeUtf8(clean), clean);
        ASSERT_EQ(Join(CodePoints(bytes), ""), clean);
        ASSERT_EQ(CodePointCount(bytes), CodePoints(bytes).size());
        std::size_t covered = 0;
        for (const Utf8CodePoint& c : Utf8CodePoints(bytes)) covered += c.bytes.size();
        // Ill-formed parts count with their original length, so no input byte is lost or read
        // twice.
        ASSERT_EQ(covered, bytes.size());
        if (IsValidUtf8(bytes)) {
            ASSERT_EQ(clean, bytes);
        }
    }
}

}  // namespace
}  // namespace engine
