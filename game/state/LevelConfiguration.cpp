/*
 * Turns the configuration's XML text into a LevelConfiguration, or into nothing with a reason.
 * Parse fills a local object section by section, star tables first and worlds last, and ParseLevel
 * turns each record of a world into a Level. The helpers report through Fail and write a number
 * out only once it has been read as one. The first fault in a required value ends the reading and
 * drops the half-filled object, so the caller gets a full result or none.
 */
#include "game/state/LevelConfiguration.h"

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/XmlDocument.h"

namespace game {

namespace {

// Returns false in every case, so a bool reader can report and leave in one statement; functions
// that return an optional call it and then return nullopt. A null error is allowed and just drops
// the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The `value` (or another attribute) of the first root child of that name, as a whole number.
bool ReadInt(const engine::XmlNode& root, const char* element, const char* attribute, int& out, std::string* error) {
    // On failure out keeps its old value, since it is assigned only after the element, the
    // attribute and the number have all been found.
    const auto node = root.Child(element);
    if (!node) return Fail(error, std::string("missing <") + element + ">");
    const auto text = node->Attribute(attribute);
    if (!text) return Fail(error, std::string("<") + element + "> has no " + attribute);
    const auto value = engine::ParseInt(*text);
    if (!value)
        return Fail(error, std::string("<") + element + "> " + attribute + " \"" + *text + "\" is not a whole number");
    out = *value;
    return true;
}

bool ReadFloat(const engine::XmlNode& root, const char* element, float& out, std::string* error) {
    const auto node = root.Child(element);
    if (!node) return Fail(error, std::string("missing <") + element + ">");
    const auto text = node->Attribute("value");
    if (!text) return Fail(error, std::string("<") + element + "> has no value");
    // Always "." as the decimal separator: the file is ours, the player's locale is not.
    const auto value = engine::ParseFloat(*text);
    if (!value) return Fail(error, std::string("<") + element + "> value \"" + *text + "\" is not a decimal number");
    out = *value;
    return true;
}

// Reads star1 to star5 into out[0] to out[4]. A fault at star3 leaves the first two already
// written, which does not matter because Parse then gives up its whole object.
bool ReadStarAttributes(const engine::XmlNode& node, const std::string& what, std::array<int, 5>& out,
                        std::string* error) {
    for (int k = 0; k < 5; ++k) {
        const std::string name = "star" + std::to_string(k + 1);
        const auto text = node.Attribute(name);
        if (!text) return Fail(error, what + " has no " + name);
        const auto value = engine::ParseInt(*text);
        if (!value) return Fail(error, what + " " + name + " \"" + *text + "\" is not a whole number");
        out[static_cast<size_t>(k)] = *value;
    }
    return true;
}

bool ReadLocationField(const std::string& field, int& location, std::string* error) {
    const auto parts = engine::Split(field, '!');
    for (const auto& part : parts) {
        const auto value = engine::ParseInt(part);
        if (!value || *value < 1)
            return Fail(error, "location \"" + field + "\" is not a location number or a list of them");
    }
    // "5" gives one part and location 5; "5!7" gives two parts and location 0. Each number must be
    // at least 1, so 0 cannot be mistaken for a real location.
    location = parts.size() > 1 ? 0 : *engine::ParseInt(parts[0]);
    return true;
}

}  // namespace

// For "10#5!7#a!b#2#1" the result is mode 10, location 0 with locationField "5!7", story "a!b",
// star difficulty 2 and flip 1.
std::optional<LevelConfiguration::Level> LevelConfiguration::ParseLevel(std::string_view record, std::string* error) {
    const auto fields = engine::Split(record, '#');
    if (fields.size() != 5) {
        Fail(error, "level record \"" + std::string(record) + "\" does not have five fields");
        return std::nullopt;
    }
    Level level;
    const auto mode = engine::ParseInt(fields[0]);
    if (!mode || *mode < 0 || *mode > kHighestGameMode) {
        Fail(error, "level record \"" + std::string(record) + "\": game mode is not 0 to 10");
        return std::nullopt;
    }
    level.gameMode = *mode;
    level.locationField = fields[1];
    if (!ReadLocationField(level.locationField, level.location, error)) return std::nullopt;
    level.story = fields[2];
    // isBranchPoint looks at locationField, so this test must come after that field is set. "5!7"
    // with the single script "a" is refused: two locations against one script. A level with one
    // location skips the test, so its story may be empty.
    if (level.isBranchPoint() &&
        engine::Split(level.story, '!').size() != engine::Split(level.locationField, '!').size()) {
        Fail(error, "level record \"" + std::string(record) + "\": a branch point needs one script per location");
        return std::nullopt;
    }
    const auto difficulty = engine::ParseInt(fields[3]);
    // The difficulty is an index into starValues and counts from 0, so difficulty 2 picks the
    // table whose element has ID 3. The range test keeps the index inside the five tables.
    if (!difficulty || *difficulty < 0 || *difficulty >= kStarTables) {
        Fail(error, "level record \"" + std::string(record) + "\": star difficulty is not 0 to 4");
        return std::nullopt;
    }
    level.starDifficulty = *difficulty;
    const auto flip = engine::ParseInt(fields[4]);
    if (!flip) {
        Fail(error, "level record \"" + std::string(record) + "\": flip is not a whole number");
        return std::nullopt;
    }
    level.flip = *flip;
    return level;
}

std::optional<LevelConfiguration> LevelConfiguration::Parse(std::string_view xml, std::string* error) {
    std::string parseError;
    auto document = engine::XmlDocument::Parse(xml, &parseError);
    if (!document) {
        Fail(error, "not XML: " + parseError);
        return std::nullopt;
    }
    const engine::XmlNode root = document->Root();
    if (root.Name() != "levelstarspoints") {
        Fail(error, "the root element is <" + root.Name() + ">, not <levelstarspoints>");
        return std::nullopt;
    }

    LevelConfiguration c;
    // Only the IDs "1" to "5" exactly name a table; a later element of the same ID wins.
    for (const auto& node : root.Children("level")) {
        const auto id = node.Attribute("ID");
        if (!id) {
            Fail(error, "a <level> has no ID");
            return std::nullopt;
        }
        // The length test also skips IDs such as "12" or "05". After it, ID "3" becomes index 2.
        if (id->size() != 1 || (*id)[0] < '1' || (*id)[0] > '5') continue;
        const size_t table = static_cast<size_t>((*id)[0] - '1');
        if (!ReadStarAttributes(node, "<level ID=\"" + *id + "\">", c.starValues[table], error)) return std::nullopt;
    }

    // The chain stops at the first reader that fails, so error holds the first fault in this order
    // and the later settings are not read.
    if (!ReadInt(root, "basicpoints", "value", c.basicPointsValue, error) ||
        !ReadInt(root, "objectsofferedininterface", "value", c.numberOfOfferedObjectsForSearching, error) ||
        !ReadInt(root, "picturesobjectsofferedininterface", "value", c.numberOfOfferedObjectsForSearching2, error) ||
        !ReadInt(root, "scenepartsobjectsofferedininterface", "value", c.numberOfOfferedObjectsForSearching3, error) ||
        !ReadFloat(root, "hintbuttonanimationtime", c.hintCountDownTime, error) ||
        !ReadFloat(root, "timeattacktime", c.timeAttackModeTime, error) ||
        !ReadInt(root, "hintcost", "value", c.hintCost, error) ||
        !ReadInt(root, "maxbonusmultiplier", "value", c.maxBonusMultiplier, error) ||
        !ReadInt(root, "bonustimeduration", "value", c.bonusTime, error) ||
        !ReadInt(root, "coinsforwatchedvideo", "value", c.coinsForWatchedVideo, error) ||
        !ReadInt(root, "coinsforfacebooklike", "value", c.coinsForFacebookPageLike, error))
        return std::nullopt;

    const auto name = root.Child("maincharactername");
    if (!name) {
        Fail(error, "missing <maincharactername>");
        return std::nullopt;
    }
    c.mainCharacterName = name->Text();

    const auto fill = root.Child("fillstarcoins");
    if (!fill) {
        Fail(error, "missing <fillstarcoins>");
        return std::nullopt;
    }
    if (!ReadStarAttributes(*fill, "<fillstarcoins>", c.fillStarPrices, error)) return std::nullopt;

    const auto counts = root.Child("hiddenobjectnumberbydifficulty");
    // A missing element and a missing attribute both end as an empty countsText, so one test
    // covers them.
    const auto countsText = counts ? counts->Attribute("value") : std::nullopt;
    if (!countsText) {
        Fail(error, "missing <hiddenobjectnumberbydifficulty> value");
        return std::nullopt;
    }
    const auto countParts = engine::Split(*countsText, ',');
    if (countParts.size() < 3) {
        Fail(error, "<hiddenobjectnumberbydifficulty> needs three counts");
        return std::nullopt;
    }
    // "8,11,14,x" is read as 8, 11 and 14: the loop stops after three and never parses the fourth.
    for (size_t i = 0; i < 3; ++i) {
        const auto value = engine::ParseInt(countParts[i]);
        if (!value) {
            Fail(error, "<hiddenobjectnumberbydifficulty> count \"" + countParts[i] + "\" is not a whole number");
            return std::nullopt;
        }
        c.hiddenObjectsByDifficulty[i] = *value;
    }

    if (const auto start = root.Child("startcoinsnumber"))
        if (const auto text = start->Attribute("value")) c.startCoins = engine::ParseInt(*text);

    for (const auto& node : root.Children("world")) {
        // The size before the push is this world's number, counted from 0, so the first one is
        // reported as "world 0".
        const std::string which = "world " + std::to_string(c.worlds.size());
        const auto types = node.Attribute("types");
        const auto requirement = node.Attribute("starsrequirement");
        if (!types || !requirement) {
            Fail(error, which + " needs types and starsrequirement");
            return std::nullopt;
        }
        World world;
        const auto stars = engine::ParseInt(*requirement);
        if (!stars) {
            Fail(error, which + ": starsrequirement \"" + *requirement + "\" is not a whole number");
            return std::nullopt;
        }
        world.starsRequirement = *stars;
        // Commas separate the records, so no field of a record, the story included, can contain
        // one.
        for (const auto& record : engine::Split(*types, ',')) {
            // Kept apart from error so that the world's number can be put in front of the record's
            // own message.
            std::string levelError;
            auto level = ParseLevel(record, &levelError);
            if (!level) {
                Fail(error, which + ": " + levelError);
                return std::nullopt;
            }
            world.levels.push_back(std::move(*level));
        }
        c.worlds.push_back(std::move(world));
    }
    if (c.worlds.empty()) {
        Fail(error, "no <world>");
        return std::nullopt;
    }
    return c;
}

}  // namespace game
