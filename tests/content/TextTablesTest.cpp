// Checks the built-in text tables of every language against the English ones: the game reads
// them by index without any check of its own, so a short table, a lost placeholder or an
// untranslated text would only show up on a player's screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/Utf8.h"
#include "engine/text/XmlDocument.h"

namespace {

using engine::Resources;

using Table = std::vector<std::string>;
using TablesByLanguage = std::map<std::string, Table>;

// Every code the language manager can select; English first, as the others are measured
// against it.
const std::vector<std::string> kLanguages = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                             "pt", "ru", "sr", "es", "sv", "tr", "uk"};
const std::set<std::string> kCyrillicLanguages = {"ru", "sr", "uk"};

// Texts per tutorial, by mode 0 to 9: a mode's tutorial starts reading at the sum of the counts
// before it, so the table must hold exactly their total.
constexpr std::array<std::size_t, 10> kTutorialTextsPerMode = {6, 1, 1, 1, 1, 3, 1, 1, 3, 3};
constexpr std::size_t kTutorialTexts =
    std::accumulate(kTutorialTextsPerMode.begin(), kTutorialTextsPerMode.end(), std::size_t{0});
static_assert(kTutorialTexts == 21);

struct TableKind {
    const char* prefix;  // the resource name without the language code
    std::size_t length;
};

const TableKind kTables[] = {
    // Entries 0 to 115 of the interface index, the unused ones kept so that the indices hold.
    {"Languages/Interface/Interface_", 116},
    // Entry 2 is the phone-only tip, which tablets drop.
    {"Tips/Tips_", 14},
    {"Languages/Tutorials/Tutorials_", kTutorialTexts},
};

const char* const kNotifications = "Languages/Notifications/Notifications";

// Interface entries of the mode names, by mode 0 to 10, and the game's own English names.
const std::array<std::size_t, 11> kModeNameEntries = {92, 93, 97, 98, 99, 100, 101, 102, 103, 104, 113};
const std::array<const char*, 11> kEnglishModeNames = {
    "Classic", "Time attack", "Picture Search", "Silhouettes", "Scrambled Words", "Night Mode",
    "Picture Parts", "Find The Difference", "Mosaic", "Memory Game", "Story"};

// Interface entries that name languages; a player picks between them, so none may repeat.
const std::vector<std::size_t> kLanguageNameEntries = {7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 42, 43,
                                                       44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 86};

// Names that stay in Latin letters inside Cyrillic texts.
const std::set<std::string> kLatinNames = {"Seekscape", "Facebook", "Wi", "Fi"};

Table LoadTable(const std::string& name) {
    std::optional<std::string> text = Resources::LoadText(name);
    if (!text) {
        ADD_FAILURE() << name << " is missing";
        return {};
    }
    std::string error;
    std::optional<Table> table = engine::ParseTextTable(*text, &error);
    if (!table) {
        ADD_FAILURE() << name << " does not parse: " << error;
        return {};
    }
    return *table;
}

// What a translation must carry over unchanged: format items ("{0}"), rich-text tags ("<b>"),
// line breaks written or escaped, the story's player-name mark and printf conversions.
std::vector<std::string> MarkupOf(std::string_view text) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::size_t close = std::string_view::npos;
        if (c == '{') close = text.find('}', i);
        if (c == '<') close = text.find('>', i);
        if (close != std::string_view::npos) {
            marks.emplace_back(text.substr(i, close - i + 1));
            i = close;
        } else if (c == '\n') {
            marks.emplace_back("\n");
        } else if ((c == '\\' || c == '%') && i + 1 < text.size()) {
            marks.emplace_back(text.substr(i, 2));
            ++i;
        } else if (text.substr(i, 4) == "****") {
            marks.emplace_back("****");
            i += 3;
        }
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

bool IsCyrillic(char32_t c) { return c >= U'\u0400' && c <= U'\u04FF'; }
bool IsLatinLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= U'\u00C0' && c <= U'\u024F' && c != U'\u00D7' && c != U'\u00F7');
}

// The runs of Latin letters in a text.
std::vector<std::string> LatinWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char32_t c : engine::DecodeUtf8(text)) {
        if (IsLatinLetter(c)) {
            word += engine::EncodeUtf8(c);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool HasCyrillic(std::string_view text) {
    std::u32string decoded = engine::DecodeUtf8(text);
    return std::any_of(decoded.begin(), decoded.end(), IsCyrillic);
}

class TextTablesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tables = new std::map<std::string, TablesByLanguage>;
        for (const TableKind& kind : kTables)
            for (const std::string& language : kLanguages)
                (*tables)[kind.prefix][language] = LoadTable(kind.prefix + language);
        LoadNotifications();
    }
    static void TearDownTestSuite() {
        delete tables;
        tables = nullptr;
    }

    // The notification texts per language, checked below like the other tables; their offsets
    // go to `notificationTimes`.
    static void LoadNotifications() {
        notificationProblems.clear();
        TablesByLanguage& texts = (*tables)[kNotifications];
        std::optional<engine::XmlDocument> document = Resources::LoadXml(kNotifications);
        if (!document) {
            notificationProblems.push_back("the notification table is missing or does not parse");
            return;
        }
        for (const engine::XmlNode& language : document->SelectNodes("xml/language")) {
            std::string id = language.Attribute("id").value_or("");
            if (std::find(kLanguages.begin(), kLanguages.end(), id) == kLanguages.end()) {
                notificationProblems.push_back("a language element with the unknown id \"" + id + "\"");
                continue;
            }
            if (texts.count(id)) {
                notificationProblems.push_back("two language elements for " + id +
                                               "; the second is never read");
                continue;
            }
            if (!engine::Trim(language.Text()).empty())
                notificationProblems.push_back("bare text between the notifications of " + id);
            Table& list = texts[id];
            std::vector<int>& times = notificationTimes[id];
            for (const engine::XmlNode& notification : language.Children()) {
                std::optional<std::int32_t> time = engine::ParseInt(notification.Attribute("time").value_or(""));
                if (!time || *time <= 0)
                    notificationProblems.push_back("a notification of " + id + " without a positive time");
                times.push_back(time.value_or(0));
                list.push_back(notification.InnerText());
            }
        }
    }

    static const TablesByLanguage& Tables(const std::string& kind) { return tables->at(kind); }

    // Every kind of table, the notifications included, with its name for messages.
    static std::vector<std::string> AllKinds() {
        std::vector<std::string> kinds;
        for (const TableKind& kind : kTables) kinds.emplace_back(kind.prefix);
        kinds.emplace_back(kNotifications);
        return kinds;
    }

    static std::map<std::string, TablesByLanguage>* tables;
    static std::map<std::string, std::vector<int>> notificationTimes;
    static std::vector<std::string> notificationProblems;
};

std::map<std::string, TablesByLanguage>* TextTablesTest::tables = nullptr;
std::map<std::string, std::vector<int>> TextTablesTest::notificationTimes;
std::vector<std::string> TextTablesTest::notificationProblems;

TEST_F(TextTablesTest, EveryTableHasItsExactLengthInEveryLanguage) {
    for (const TableKind& kind : kTables)
        for (const std::string& language : kLanguages)
            EXPECT_EQ(Tables(kind.prefix).at(language).size(), kind.length) << kind.prefix << language;
}

TEST_F(TextTablesTest, NotificationTableHoldsEveryLanguageOnceWithTheSameReminders) {
    for (const std::string& problem : notificationProblems) ADD_FAILURE() << problem;
    const TablesByLanguage& texts = Tables(kNotifications);
    ASSERT_TRUE(texts.count("en"));
    EXPECT_FALSE(texts.at("en").empty());
    for (const std::string& language : kLanguages) {
        ASSERT_TRUE(texts.count(language)) << "no notifications for " << language;
        EXPECT_EQ(texts.at(language).size(), texts.at("en").size()) << language;
        // Reminders share their identifiers across languages, so each one keeps its moment.
        EXPECT_EQ(notificationTimes.at(language), notificationTimes.at("en")) << language;
    }
}

TEST_F(TextTablesTest, NoEntryIsEmptyUnlessTheEnglishOneIs) {
    for (const std::string& kind : AllKinds()) {
        const Table& english = Tables(kind).at("en");
        for (const auto& [language, table] : Tables(kind))
            for (std::size_t i = 0; i < std::min(table.size(), english.size()); ++i)
                if (!english[i].empty()) {
                    EXPECT_FALSE(engine::Trim(table[i]).empty()) << kind << " " << language << " entry " << i;
                }
    }
}

TEST_F(TextTablesTest, PlaceholdersAndMarkupMatchTheEnglishEntry) {
    for (const std::string& kind : AllKinds()) {
        const Table& english = Tables(kind).at("en");
        for (const auto& [language, table] : Tables(kind))
            for (std::size_t i = 0; i < std::min(table.size(), english.size()); ++i)
                EXPECT_EQ(MarkupOf(table[i]), MarkupOf(english[i]))
                    << kind << " " << language << " entry " << i << ": \"" << table[i] << "\"";
    }
}

TEST_F(TextTablesTest, EveryEntryIsWellFormedUtf8) {
    for (const std::string& kind : AllKinds())
        for (const auto& [language, table] : Tables(kind))
            for (std::size_t i = 0; i < table.size(); ++i)
                EXPECT_TRUE(engine::IsValidUtf8(table[i])) << kind << " " << language << " entry " << i;
}

TEST_F(TextTablesTest, CyrillicLanguagesAreWrittenInCyrillic) {
    for (const std::string& kind : AllKinds()) {
        const Table& english = Tables(kind).at("en");
        for (const std::string& language : kCyrillicLanguages) {
            const Table& table = Tables(kind).at(language);
            for (std::size_t i = 0; i < std::min(table.size(), english.size()); ++i) {
                for (const std::string& word : LatinWords(table[i]))
                    EXPECT_TRUE(kLatinNames.count(word))
                        << kind << " " << language << " entry " << i << " keeps the Latin word \"" << word << "\"";
                // Only an entry that is nothing but a name ("Seekscape") may do without Cyrillic.
                std::vector<std::string> englishWords = LatinWords(english[i]);
                bool onlyNames = std::all_of(englishWords.begin(), englishWords.end(),
                                             [](const std::string& word) { return kLatinNames.count(word) > 0; });
                if (!onlyNames) {
                    EXPECT_TRUE(HasCyrillic(table[i]))
                        << kind << " " << language << " entry " << i << ": \"" << table[i] << "\"";
                }
            }
        }
    }
}

TEST_F(TextTablesTest, TranslationsAreNotCopiesOfEnglish) {
    for (const std::string& kind : AllKinds()) {
        const Table& english = Tables(kind).at("en");
        for (const auto& [language, table] : Tables(kind)) {
            if (language == "en") continue;
            std::size_t same = 0;
            for (std::size_t i = 0; i < std::min(table.size(), english.size()); ++i) {
                if (table[i] != english[i]) continue;
                ++same;
                // A name, a number or a word the language shares ("OK", "Pause") may stand as
                // in English; a whole sentence left so was never translated.
                EXPECT_EQ(table[i].find(' '), std::string::npos)
                    << kind << " " << language << " entry " << i << " is English: \"" << table[i] << "\"";
            }
            EXPECT_LE(same, english.size() / 10) << kind << " " << language << " has " << same
                                                 << " entries equal to English";
        }
    }
}

TEST_F(TextTablesTest, EnglishModeNamesAreTheGameOwn) {
    const Table& english = Tables("Languages/Interface/Interface_").at("en");
    ASSERT_GT(english.size(), kModeNameEntries.back());
    for (std::size_t mode = 0; mode < kModeNameEntries.size(); ++mode)
        EXPECT_EQ(english[kModeNameEntries[mode]], kEnglishModeNames[mode]) << "mode " << mode;
}

TEST_F(TextTablesTest, NamesThePlayerChoosesBetweenAreDistinct) {
    for (const auto& [language, table] : Tables("Languages/Interface/Interface_")) {
        if (table.size() <= kModeNameEntries.back()) continue;  // reported by the length test
        for (const auto& entries : {std::vector<std::size_t>(kModeNameEntries.begin(), kModeNameEntries.end()),
                                    kLanguageNameEntries}) {
            std::map<std::string, std::size_t> seen;
            for (std::size_t entry : entries) {
                auto [at, added] = seen.emplace(table[entry], entry);
                EXPECT_TRUE(added) << language << ": entries " << at->second << " and " << entry
                                   << " both read \"" << table[entry] << "\"";
            }
        }
    }
}

}  // namespace
