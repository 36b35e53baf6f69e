// Checks the hidden-object name tables of every language against the level pictures. A picture
// names its objects only by index into these tables, and the game reads them without a check of
// its own: a short table, a shifted entry or two objects of one picture with one name would only
// show up as a wrong or missing word on a player's list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"
#include "engine/text/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

using Table = std::vector<std::string>;

const char* const kTablePrefix = "Languages/Words/Language_";

// Every code the language manager can select; English first, as the others are measured
// against it.
const std::vector<std::string> kLanguages = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                             "pt", "ru", "sr", "es", "sv", "tr", "uk"};

// The bar slots that show a name are narrow; a name longer than this no longer fits even in
// the smaller type the bar falls back to.
constexpr std::size_t kMaxNameLength = 20;

// The English names a language really writes the same way (a loan word, a name). Anything else
// equal to English was left untranslated. Each name listed must still be equal, so the list
// cannot quietly cover for entries that changed.
const std::map<std::string, std::set<std::string>> kSameAsEnglish = {
    {"da", {"Croissant", "Rose", "Violin", "Maracas", "Hammer", "Lighter", "Sandwich", "Boomerang",
            "Sombrero", "Guitar", "GPS"}},
    {"nl", {"Croissant", "Thermometer", "Stopwatch", "Sombrero", "Harp"}},
    {"fi", {"Sombrero"}},
    {"fr", {"Croissant", "Rose", "Gramophone", "Rubik's cube", "Maracas", "Xylophone", "Sandwich",
            "Boomerang", "Sombrero", "Microscope", "Pipe", "GPS"}},
    {"de", {"Croissant", "Rose", "Hammer", "Thermometer", "Sandwich", "Flip-flops", "Sombrero",
            "Volleyball"}},
    {"in", {"Pretzel", "Croissant", "Magnet", "Stopwatch", "Sombrero", "Marshmallow", "GPS"}},
    {"it", {"Banana", "Maracas", "Boomerang", "Sombrero", "Marshmallow"}},
    {"pt", {"Pretzel", "Banana", "Croissant", "Maracas", "Sombrero", "Envelope", "Marshmallow", "GPS"}},
    {"ru", {}},
    {"sr", {}},
    {"es", {"Maracas", "GPS"}},
    {"sv", {"Croissant", "Trumpet", "Maracas", "Sombrero", "Marshmallow", "GPS"}},
    {"tr", {"Pretzel", "Marshmallow"}},
    {"uk", {}},
};

bool IsCyrillicLetter(char32_t c) { return c >= U'\u0400' && c <= U'\u04FF' && !(c >= U'\u0482' && c <= U'\u0489'); }
bool IsLatinLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= U'\u00C0' && c <= U'\u024F' && c != U'\u00D7' && c != U'\u00F7');
}
bool IsLetter(char32_t c) { return IsLatinLetter(c) || IsCyrillicLetter(c); }

// Letters outside A to Z that each language writes; any other one is a word of another
// language pasted in, or text that lost its encoding on the way. Cyrillic languages list their
// whole alphabet in lower case, so that a Russian word in the Serbian table stands out.
const std::map<std::string, std::u32string> kLettersBeyondAscii = {
    {"en", U""},
    {"da", U"æøåé"},
    {"nl", U"éëïèöüäáó"},
    {"fi", U"äöå"},
    {"fr", U"àâæçéèêëîïôœùûüÿ"},
    {"de", U"äöüß"},
    {"in", U"é"},
    {"it", U"àèéìíòóù"},
    {"pt", U"áâãàçéêíóôõú"},
    {"es", U"áéíóúüñ"},
    {"sv", U"åäöé"},
    {"tr", U"çğıöşüâîû"},
    {"ru", U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
    {"uk", U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"},
    {"sr", U"абвгдђежзијклљмнњопрстћуфхцчџш"},
};
const std::set<std::string> kCyrillicLanguages = {"ru", "sr", "uk"};

Table LoadTable(const std::string& language) {
    const std::string name = kTablePrefix + language;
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

// A hidden object as a picture declares it.
struct PictureObject {
    std::string name;            // the English name the picture tool gave it
    std::optional<int> index;    // none when the attribute is missing or not a number
};

struct Picture {
    std::string where;  // for messages
    std::vector<PictureObject> objects;
};

void CollectObjects(const engine::XmlNode& node, std::vector<PictureObject>& objects) {
    for (const engine::XmlNode& child : node.Children()) {
        if (child.Name() == "component" && child.Attribute("type") == "ObjectProperties") {
            objects.push_back({child.Attribute("objectName").value_or(""),
                               engine::ParseInt(child.Attribute("translationIndex").value_or(""))});
        }
        CollectObjects(child, objects);
    }
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The SceneHolder.prefab of every "Level*" folder directly under `folder`, in name order.
std::vector<fs::path> PicturesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const fs::path prefab = entry.path() / "SceneHolder.prefab";
        if (entry.is_directory() && name.rfind("Level", 0) == 0 && fs::is_regular_file(prefab))
            found.push_back(prefab);
    }
    std::sort(found.begin(), found.end());
    return found;
}

fs::path RepositoryRoot() {
    fs::path assets = Resources::Root().lexically_normal();
    if (assets.filename().empty()) assets = assets.parent_path();  // a root given with a trailing '/'
    return assets.parent_path();
}

class ObjectNamesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tables = new std::map<std::string, Table>;
        for (const std::string& language : kLanguages) (*tables)[language] = LoadTable(language);

        pictures = new std::vector<Picture>;
        builtInPictures = 0;
        downloadablePictures = 0;
        const fs::path root = RepositoryRoot();
        for (const auto& [folder, count] : {std::pair{root / "assets", &builtInPictures},
                                            std::pair{root / "content" / "bundles", &downloadablePictures}}) {
            for (const fs::path& prefab : PicturesIn(folder)) {
                ++*count;
                Picture picture{fs::relative(prefab, root).string(), {}};
                std::optional<std::string> text = ReadFile(prefab);
                std::string error;
                std::optional<engine::XmlDocument> document =
                    text ? engine::XmlDocument::Parse(*text, &error) : std::nullopt;
                if (!document) {
                    problems.push_back(picture.where + " does not load: " + (text ? error : "unreadable"));
                    continue;
                }
                CollectObjects(document->Root(), picture.objects);
                pictures->push_back(std::move(picture));
            }
        }
    }
    static void TearDownTestSuite() {
        delete tables;
        tables = nullptr;
        delete pictures;
        pictures = nullptr;
        problems.clear();
    }

    static const Table& TableOf(const std::string& language) { return tables->at(language); }

    static std::map<std::string, Table>* tables;
    static std::vector<Picture>* pictures;
    static int builtInPictures;
    static int downloadablePictures;
    static std::vector<std::string> problems;
};

std::map<std::string, Table>* ObjectNamesTest::tables = nullptr;
std::vector<Picture>* ObjectNamesTest::pictures = nullptr;
int ObjectNamesTest::builtInPictures = 0;
int ObjectNamesTest::downloadablePictures = 0;
std::vector<std::string> ObjectNamesTest::problems;

TEST_F(ObjectNamesTest, EveryLanguageHasExactlyTheEnglishEntries) {
    const Table& english = TableOf("en");
    ASSERT_FALSE(english.empty());
    for (const std::string& language : kLanguages)
        EXPECT_EQ(TableOf(language).size(), english.size()) << "Language_" << language;
}

TEST_F(ObjectNamesTest, EveryNameIsWellFormedAndFitsTheBar) {
    for (const std::string& language : kLanguages) {
        const Table& table = TableOf(language);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string& name = table[i];
            EXPECT_TRUE(engine::IsValidUtf8(name)) << language << " entry " << i;
            EXPECT_FALSE(engine::Trim(name).empty()) << language << " entry " << i << " is empty";
            EXPECT_EQ(engine::Trim(name), name) << language << " entry " << i << " has white space at an end";
            EXPECT_EQ(name.find('\n'), std::string::npos) << language << " entry " << i << " breaks its line";
            EXPECT_LE(engine::CodePointCount(name), kMaxNameLength)
                << language << " entry " << i << " is too long for the bar: \"" << name << "\"";
        }
    }
}

TEST_F(ObjectNamesTest, EveryNameScramblesIntoSomethingElse) {
    // Scrambled Words shuffles the letters and upper-cases the first, so case tells nothing
    // apart: a name needs two different letters whatever their case.
    for (const std::string& language : kLanguages) {
        const Table& table = TableOf(language);
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::set<char32_t> letters;
            for (char32_t c : engine::DecodeUtf8(engine::LowerCase(table[i], language)))
                if (IsLetter(c)) letters.insert(c);
            EXPECT_GE(letters.size(), 2u) << language << " entry " << i << ": \"" << table[i] << "\"";
        }
    }
}

TEST_F(ObjectNamesTest, EachLanguageWritesOnlyItsOwnLetters) {
    for (const std::string& language : kLanguages) {
        const bool cyrillic = kCyrillicLanguages.count(language) > 0;
        const std::u32string& own = kLettersBeyondAscii.at(language);
        const Table& table = TableOf(language);
        for (std::size_t i = 0; i < table.size(); ++i) {
            for (char32_t c : engine::DecodeUtf8(engine::LowerCase(table[i], language))) {
                if (!IsLetter(c)) continue;
                const bool ascii = c < 0x80;
                const bool allowed = cyrillic ? own.find(c) != std::u32string::npos
                                              : ascii || own.find(c) != std::u32string::npos;
                EXPECT_TRUE(allowed) << language << " entry " << i << " has the letter \"" << engine::EncodeUtf8(c)
                                     << "\": \"" << table[i] << "\"";
            }
        }
    }
}

TEST_F(ObjectNamesTest, OnlyListedNamesStayAsInEnglish) {
    const Table& english = TableOf("en");
    for (const std::string& language : kLanguages) {
        if (language == "en") continue;
        ASSERT_TRUE(kSameAsEnglish.count(language)) << language << " has no list of names kept from English";
        const std::set<std::string>& kept = kSameAsEnglish.at(language);
        const Table& table = TableOf(language);
        std::set<std::string> equal;
        for (std::size_t i = 0; i < std::min(table.size(), english.size()); ++i) {
            if (engine::LowerCase(table[i], language) != engine::LowerCase(english[i], "en")) continue;
            equal.insert(english[i]);
            EXPECT_TRUE(kept.count(english[i]))
                << language << " entry " << i << " was left in English: \"" << table[i] << "\"";
        }
        for (const std::string& name : kept)
            EXPECT_TRUE(equal.count(name)) << language << " no longer keeps \"" << name
                                           << "\" as in English; drop it from the list";
    }
}

TEST_F(ObjectNamesTest, EveryPictureLoadsAndNamesItsObjectsByIndex) {
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    // Without this a wrong folder would pass every check below on no pictures at all.
    EXPECT_GT(builtInPictures, 0) << "no pictures found under assets/Level*";
    EXPECT_GT(downloadablePictures, 0) << "no pictures found under content/bundles/Level*";
    const Table& english = TableOf("en");
    for (const Picture& picture : *pictures) {
        EXPECT_FALSE(picture.objects.empty()) << picture.where << " has no hidden objects";
        for (const PictureObject& object : picture.objects) {
            if (!object.index) {
                ADD_FAILURE() << picture.where << ": \"" << object.name << "\" has no numeric translationIndex";
                continue;
            }
            const int index = *object.index;
            for (const std::string& language : kLanguages) {
                EXPECT_TRUE(index >= 0 && static_cast<std::size_t>(index) < TableOf(language).size())
                    << picture.where << ": \"" << object.name << "\" uses word " << index << ", which "
                    << language << " does not have";
            }
            // The picture tool writes the English name beside the index; a mismatch means the
            // tables were shifted against the pictures, so every language shows the wrong word.
            if (index >= 0 && static_cast<std::size_t>(index) < english.size()) {
                EXPECT_EQ(english[index], object.name) << picture.where << ": word " << index;
            }
        }
    }
}

TEST_F(ObjectNamesTest, NoTwoObjectsOfOnePictureShareAName) {
    for (const Picture& picture : *pictures) {
        for (const std::string& language : kLanguages) {
            const Table& table = TableOf(language);
            std::map<std::string, std::string> seen;  // lower-cased name -> object
            for (const PictureObject& object : picture.objects) {
                if (!object.index || *object.index < 0 || static_cast<std::size_t>(*object.index) >= table.size())
                    continue;  // reported above
                const std::string& name = table[*object.index];
                auto [at, added] = seen.emplace(engine::LowerCase(name, language), object.name);
                EXPECT_TRUE(added) << picture.where << " in " << language << ": \"" << at->second << "\" and \""
                                   << object.name << "\" are both called \"" << name << "\"";
            }
        }
    }
}

}  // namespace
