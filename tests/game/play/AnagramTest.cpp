#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/text/Utf8.h"
#include "game/play/Anagram.h"

using game::Anagram;

namespace {

// The words of a text split at every space, empty ones kept.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
        words.push_back(text.substr(start, space - start));
    words.push_back(text.substr(start));
    return words;
}

std::vector<std::string> SortedLetters(const std::string& word) {
    auto letters = engine::CodePoints(word);
    std::sort(letters.begin(), letters.end());
    return letters;
}

TEST(AnagramTest, WhetherANameCanComeOutDifferent) {
    struct Case {
        const char* name;
        const char* language;
        bool canDiffer;
    };
    // In one case a word of one letter repeated, whatever its case, has no other arrangement.
    const Case cases[] = {
        {"", "en", false},       {"A", "en", false},       {"7", "en", false},      {"AA", "en", false},
        {"777", "en", false},    {"  ", "en", false},      {"A A", "en", false},    {"A  7", "en", false},
        {"a", "en", false},      {"aa", "en", false},      {"aA", "en", false},     {"Cat", "en", true},
        {"cat", "en", true},     {"A b", "en", false},      {"AAb", "en", true},     {"ÇÇ", "en", false},
        {"çÇ", "en", false},     {"i", "tr", false},       {"ß", "de", false},      {"ßa", "de", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Anagram::CanDiffer(c.name, c.language), c.canDiffer);
    }
}

// A scrambled name keeps every word's place and length and every space, and uses the word's own
// letters, all upper-cased.
TEST(AnagramTest, OnlyTheLettersInsideEachWordMove) {
    struct Case {
        const char* name;
        const char* answer;                // the name in the anagram's case
        std::vector<std::string> letters;  // per word
    };
    const Case cases[] = {
        {"red apple", "RED APPLE", {"RED", "APPLE"}},
        {"red  apple", "RED  APPLE", {"RED", "", "APPLE"}},
        {" cat ", " CAT ", {"", "CAT", ""}},
        {"čaša", "ČAŠA", {"ČAŠA"}},
        {"кот в сапогах", "КОТ В САПОГАХ", {"КОТ", "В", "САПОГАХ"}},
    };
    engine::Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int draw = 0; draw < 50; ++draw) {
            const std::string scrambled = Anagram::Draw(c.name, "en", random);
            ASSERT_TRUE(engine::IsValidUtf8(scrambled)) << scrambled;
            EXPECT_NE(scrambled, c.answer);
            const std::vector<std::string> words = Split(scrambled);
            ASSERT_EQ(words.size(), c.letters.size()) << scrambled;
            for (size_t w = 0; w < words.size(); ++w) EXPECT_EQ(SortedLetters(words[w]), SortedLetters(c.letters[w]));
        }
    }
}

// "Lemon" must not come out as "menLo": with its capital where it stood, the anagram would tell
// the word's first letter. Whatever the name's case, every arrangement but the answer comes out.
TEST(AnagramTest, NoCapitalTellsWhereTheWordBegins) {
    engine::Random random(11);
    std::set<std::string> fromSmall, fromCapital;
    for (int draw = 0; draw < 400; ++draw) {
        fromSmall.insert(Anagram::Draw("cat", "en", random));
        fromCapital.insert(Anagram::Draw("Cat", "en", random));
    }
    const std::set<std::string> others{"CTA", "ACT", "ATC", "TCA", "TAC"};
    EXPECT_EQ(fromSmall, others);
    EXPECT_EQ(fromCapital, others);
}

TEST(AnagramTest, TheLettersAreUpperCasedByTheGamesLanguage) {
    const auto keepOrder = [](int) { return 0; };
    EXPECT_EQ(Anagram::Scramble("ipek", "tr", keepOrder), "İPEK");
    EXPECT_EQ(Anagram::Scramble("ipek", "en", keepOrder), "IPEK");
    EXPECT_EQ(Anagram::Scramble("éclair au lait", "fr", keepOrder), "ÉCLAIR AU LAIT");
}

TEST(AnagramTest, ANameThatCannotDifferComesBackAtOnceWithoutDrawing) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {{"", ""}, {"A", "A"}, {"AA", "AA"}, {"7", "7"}, {"   ", "   "}, {"A A", "A A"}, {"aa", "AA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int draws = 0;
        EXPECT_EQ(Anagram::Draw(c.name, "en", [&](int) { return ++draws, 0; }), c.shown);
        EXPECT_EQ(draws, 0);
    }
}

TEST(AnagramTest, APickerThatKeepsRepeatingItselfStillEndsWithADifferentName) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Picking index 0 every time keeps the letters in order, so each draw is the answer: the
    // draws give up and the first word that can change is turned by one letter.
    const Case cases[] = {
        {"Cat", "ATC"},
        {"cat", "ATC"},
        {"A Cat", "A ATC"},
        {"Red Apple", "EDR APPLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int picks = 0;
        EXPECT_EQ(Anagram::Draw(c.name, "en", [&](int) { return ++picks, 0; }), c.expected);
        EXPECT_LE(picks, Anagram::kMaxDraws * 16);
    }
}

TEST(AnagramTest, APickerOutOfRangeIsHeldInside) {
    EXPECT_EQ(Anagram::Scramble("cat", "en", [](int) { return 99; }), "TAC");
    EXPECT_EQ(Anagram::Scramble("cat", "en", [](int) { return -5; }), "CAT");
}

}  // namespace
