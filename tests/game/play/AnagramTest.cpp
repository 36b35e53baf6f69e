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
    const Case cases[] = {
        {"", "en", false},       {"A", "en", false},       {"7", "en", false},      {"AA", "en", false},
        {"777", "en", false},    {"  ", "en", false},      {"A A", "en", false},    {"A  7", "en", false},
        {"a", "en", true},       {"aa", "en", true},       {"Cat", "en", true},     {"cat", "en", true},
        {"A b", "en", true},     {"AAb", "en", true},      {"ÇÇ", "en", false},     {"ç", "en", true},
        {"i", "tr", true},       {"I", "tr", false},       {"ß", "de", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Anagram::CanDiffer(c.name, c.language), c.canDiffer);
    }
}

// A scrambled name keeps every word's place and length and every space, and uses the word's own
// letters with the first one upper-cased.
TEST(AnagramTest, OnlyTheLettersInsideEachWordMove) {
    struct Case {
        const char* name;
        std::vector<std::string> letters;  // per word, after upper-casing the first
    };
    const Case cases[] = {
        {"red apple", {"Rde", "Aelpp"}},
        {"red  apple", {"Rde", "", "Aelpp"}},
        {" cat ", {"", "Cat", ""}},
        {"čaša", {"Čaaš"}},
        {"кот в сапогах", {"Кот", "В", "Сапогах"}},
    };
    engine::Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int draw = 0; draw < 50; ++draw) {
            const std::string scrambled = Anagram::Draw(c.name, "en", random);
            ASSERT_TRUE(engine::IsValidUtf8(scrambled)) << scrambled;
            EXPECT_NE(scrambled, c.name);
            const std::vector<std::string> words = Split(scrambled);
            ASSERT_EQ(words.size(), c.letters.size()) << scrambled;
            for (size_t w = 0; w < words.size(); ++w) EXPECT_EQ(SortedLetters(words[w]), SortedLetters(c.letters[w]));
        }
    }
}

TEST(AnagramTest, ASmallFirstLetterMakesEveryArrangementNewAndACapitalNameNeverStaysAsItIs) {
    engine::Random random(11);
    std::set<std::string> fromSmall, fromCapital;
    for (int draw = 0; draw < 400; ++draw) {
        fromSmall.insert(Anagram::Draw("cat", "en", random));
        fromCapital.insert(Anagram::Draw("Cat", "en", random));
    }
    // "cat" can give all six arrangements of C, a, t, "Cat" itself included.
    EXPECT_EQ(fromSmall, (std::set<std::string>{"Cat", "Cta", "aCt", "atC", "tCa", "taC"}));
    // "Cat" gives the other five.
    EXPECT_EQ(fromCapital, (std::set<std::string>{"Cta", "aCt", "atC", "tCa", "taC"}));
}

TEST(AnagramTest, TheFirstLetterIsUpperCasedByTheGamesLanguage) {
    const auto keepOrder = [](int) { return 0; };
    EXPECT_EQ(Anagram::Scramble("ipek", "tr", keepOrder), "İpek");
    EXPECT_EQ(Anagram::Scramble("ipek", "en", keepOrder), "Ipek");
    EXPECT_EQ(Anagram::Scramble("éclair au lait", "fr", keepOrder), "Éclair Au Lait");
}

TEST(AnagramTest, ANameThatCannotDifferComesBackAtOnceWithoutDrawing) {
    for (const char* name : {"", "A", "AA", "7", "   ", "A A"}) {
        SCOPED_TRACE(name);
        int draws = 0;
        EXPECT_EQ(Anagram::Draw(name, "en", [&](int) { return ++draws, 0; }), name);
        EXPECT_EQ(draws, 0);
    }
}

TEST(AnagramTest, APickerThatKeepsRepeatingItselfStillEndsWithADifferentName) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Picking index 0 every time keeps the letters in order, so each draw equals a capitalised
    // name: the draws give up and the first word that can change is turned by one letter.
    const Case cases[] = {
        {"Cat", "atC"},
        {"A Cat", "A atC"},
        {"Red Apple", "edR Apple"},
        {"cat", "Cat"},  // differs at the first draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int picks = 0;
        EXPECT_EQ(Anagram::Draw(c.name, "en", [&](int) { return ++picks, 0; }), c.expected);
        EXPECT_LE(picks, Anagram::kMaxDraws * 16);
    }
}

TEST(AnagramTest, APickerOutOfRangeIsHeldInside) {
    EXPECT_EQ(Anagram::Scramble("cat", "en", [](int) { return 99; }), "taC");
    EXPECT_EQ(Anagram::Scramble("cat", "en", [](int) { return -5; }), "Cat");
}

}  // namespace
