/*
 * Pins down the byte-level results of Split, Join, Contains, Trim and ReplaceAll with tables of
 * inputs and expected outputs. The table loops set a SCOPED_TRACE, so a failure names its row, and
 * use EXPECT, so the rows after a failure still run. Split and Join are also tested as a pair,
 * because joining the parts with the same separator has to give back the input.
 */
#include "engine/text/Strings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SplitCase {
    std::string text;
    char separator;
    std::vector<std::string> parts;
};

TEST(Strings, SplitKeepsEveryEmptyFieldAndJoinRestoresTheText) {
    // The number of parts is the number of separators plus one: "a," holds one comma and gives
    // {"a", ""}, and the empty text gives one empty part, not zero parts. Join relies on this to
    // restore the text.
    const SplitCase cases[] = {
        {"", ',', {""}},
        {"a,", ',', {"a", ""}},
        {",,", ',', {"", "", ""}},
        {",a", ',', {"", "a"}},
        {"a,b,c", ',', {"a", "b", "c"}},
        {"abc", ',', {"abc"}},
        {"1#2#", '#', {"1", "2", ""}},
        {"Level_12_3", '_', {"Level", "12", "3"}},
        {"Ready!9", '!', {"Ready", "9"}},
        {" two  spaces ", ' ', {"", "two", "", "spaces", ""}},
        {"çaj,привет", ',', {"çaj", "привет"}},
        {std::string("a\0b,c", 5), ',', {std::string("a\0b", 3), "c"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" at '" + c.separator + "'");
        EXPECT_EQ(Split(c.text, c.separator), c.parts);
        EXPECT_EQ(Join(Split(c.text, c.separator), std::string(1, c.separator)), c.text);
    }
}

TEST(Strings, JoinOfNothingIsEmptyAndEmptyPartsStillGetSeparators) {
    EXPECT_EQ(Join({}, ","), "");
    // No parts and one empty part both join to "", so the joined text alone cannot tell them
    // apart.
    EXPECT_EQ(Join({""}, ","), "");
    EXPECT_EQ(Join({"", ""}, ","), ",");
    EXPECT_EQ(Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Join({"a", "b"}, ""), "ab");
}

TEST(Strings, ContainsIsCaseSensitiveAndByteExact) {
    struct Case {
        std::string text;
        std::string part;
        bool contained;
    };
    // The explicit length in std::string("\0", 1) matters: made from the literal alone it would be
    // empty, and an empty part counts as contained.
    const Case cases[] = {
        {"Hello", "ell", true},
        {"Hello", "hello", false},
        {"Hello", "Hello!", false},
        {"abc", "", true},
        {"", "", true},
        {"", "a", false},
        {"Straße", "ß", true},
        {"Straße", "ss", false},
        // The same letter precomposed and decomposed are different bytes.
        {"caf\xC3\xA9", "e\xCC\x81", false},
        {"ab", std::string("\0", 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" / \"" + c.part + "\"");
        EXPECT_EQ(Contains(c.text, c.part), c.contained);
    }
}

TEST(Strings, TrimStripsAsciiAndUnicodeSpaceButNoLetterBytes) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"  a b  ", "a b"},
        {"\t\r\na\r\n", "a"},
        {"", ""},
        {"   ", ""},
        {"a", "a"},
        {"\xC2\xA0word\xE3\x80\x80", "word"},  // no-break space, ideographic space
        {"\xE2\x80\xAF x \xE2\x80\x89", "x"},
        // Letters whose last byte looks like the tail of a space character stay whole.
        {"\xC3\x85", "\xC3\x85"},              // Å
        {"\xC4\x85 ", "\xC4\x85"},             // ą
        {"\xE2\x80\xA6", "\xE2\x80\xA6"},      // …
        {"\xE2\x80\x8B", "\xE2\x80\x8B"},      // zero-width space is not white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(Trim(c.text), c.trimmed);
    }
}

TEST(Strings, ReplaceAllReplacesLeftToRightWithoutOverlap) {
    struct Case {
        std::string text, from, to, replaced;
    };
    // Replaced text is not scanned again: "aaaa" with "aa" to "a" has two matches and gives "aa",
    // not "a". An empty search text leaves the input as it is.
    const Case cases[] = {
        {"aaa", "a", "b", "bbb"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "", "x", "abc"},
        {"{0} of {1}", "{0}", "3", "3 of {1}"},
        {"a-b-c", "-", "", "abc"},
        {"ab", "b", "bb", "abb"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\": \"" + c.from + "\" -> \"" + c.to + "\"");
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.replaced);
    }
}

}  // namespace
}  // namespace engine
