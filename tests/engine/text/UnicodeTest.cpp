#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CaseMappingCase {
    std::string text;
    std::string language;
    std::string mapped;
};

void ExpectAll(const std::vector<CaseMappingCase>& cases, std::string (*map)(std::string_view, std::string_view)) {
    for (const CaseMappingCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in \"" + c.language + "\"");
        EXPECT_EQ(map(c.text, c.language), c.mapped);
    }
}

TEST(Unicode, UpperCaseFollowsTheSelectedLanguage) {
    ExpectAll(
        {
            {"çaj", "en", "ÇAJ"},
            {"привет", "ru", "ПРИВЕТ"},
            {"привет", "en", "ПРИВЕТ"},
            {"æøå", "da", "ÆØÅ"},
            {"ÿ", "fr", "Ÿ"},
            {"łódź", "pl", "ŁÓDŹ"},
            {"ğüşöç", "tr", "ĞÜŞÖÇ"},
            {"abc123!?", "en", "ABC123!?"},
            {"", "en", ""},
            // The dotted i by language, never by the device.
            {"istanbul", "tr", "İSTANBUL"},
            {"istanbul", "az", "İSTANBUL"},
            {"istanbul", "en", "ISTANBUL"},
            {"istanbul", "de", "ISTANBUL"},
            {"ılık", "tr", "ILIK"},
            {"ılık", "en", "ILIK"},
            // A region part or upper-case code still names the language.
            {"i", "tr_TR", "İ"},
            {"i", "tr-TR", "İ"},
            {"i", "TR", "İ"},
            // Anything that is not a language code gets the neutral rules.
            {"i", "", "I"},
            {"i", "../../tr", "I"},
            {"i", "turkish", "I"},
            // Full mappings: one letter may become two.
            {"straße", "de", "STRASSE"},
            {"straße", "en", "STRASSE"},
            {"ﬁsh", "en", "FISH"},
            {"ǆ", "hr", "Ǆ"},
            // Greek loses its accents in capitals only for Greek.
            {"άλφα", "el", "ΑΛΦΑ"},
            {"άλφα", "en", "ΆΛΦΑ"},
            // Damaged text still maps, with the damage marked.
            {"\xFF" "a", "en", "\xEF\xBF\xBD" "A"},
        },
        &UpperCase);
}

TEST(Unicode, LowerCaseFollowsTheSelectedLanguage) {
    ExpectAll(
        {
            {"İSTANBUL", "tr", "istanbul"},
            {"ISPARTA", "tr", "ısparta"},
            {"ISPARTA", "en", "isparta"},
            {"ПРИВЕТ", "ru", "привет"},
            {"ÆØÅ", "da", "æøå"},
            // Final sigma depends on the position in the word.
            {"\u039F\u0394\u039F\u03A3", "el", "\u03BF\u03B4\u03BF\u03C2"},
        },
        &LowerCase);
}

TEST(Unicode, FirstUpperRestLower) {
    ExpectAll(
        {
            {"hAPPY", "en", "Happy"},
            {"happy", "en", "Happy"},
            {"гРУСТНЫЙ", "ru", "Грустный"},
            {"éCLAIR", "fr", "Éclair"},
            {"iSTANBUL", "tr", "İstanbul"},
            {"iSTANBUL", "en", "Istanbul"},
            {"ILIK", "tr", "Ilık"},
            {"a", "en", "A"},
            {"", "en", ""},
            {"1ST", "en", "1st"},
            {"\xFF" "AB", "en", "\xEF\xBF\xBD" "ab"},
        },
        &FirstUpperRestLower);
}

TEST(Unicode, AsciiCaseLeavesOtherBytesAlone) {
    EXPECT_EQ(AsciiLower("HeLLo World 42"), "hello world 42");
    EXPECT_EQ(AsciiLower("ÇAJ"), "Çaj");
    EXPECT_EQ(AsciiLower("İI"), "İi");
    EXPECT_EQ(AsciiLower("\xFF" "A"), "\xFF" "a");
    EXPECT_EQ(AsciiUpper("çaj"), "çAJ");
    EXPECT_EQ(AsciiUpper("en_US"), "EN_US");
}

}  // namespace
}  // namespace engine
