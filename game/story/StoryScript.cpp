/*
 * Turns a story's XML into checked items and holds the rules by which those items are played.
 * ParseScript gathers problems through Reader and hands over a script only when there are none, so
 * a script that comes out has answers that point at existing responses. For play, NextPlayableItem
 * picks an item by its condition, ActionsOf and ParseAction cut an action text into names and
 * parameters, and RunAction writes their effect into an Outcome. The play functions keep no state
 * of their own: the conditions, the Outcome and the branch lists come in from the caller.
 */
#include "game/story/StoryScript.h"

#include <algorithm>
#include <set>

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/Unicode.h"
#include "engine/text/XmlDocument.h"

namespace game::story {

namespace {

using engine::Contains;
using engine::XmlNode;

// Without the separator, find gives npos and substr returns the whole text, so a bare "anna" and
// "anna#x" both give "anna".
std::string Before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }

// The match is exact, case included. An unknown or empty type becomes Unplayable, which is no
// reading problem: NextPlayableItem passes such an item later.
ItemKind KindOf(const std::string& type) {
    if (type == "StoryLine" || type == "Narator") return ItemKind::Lines;
    if (type == "Choices" || type == "ChoicesHairClothes") return ItemKind::Choices;
    if (type == "Background") return ItemKind::Background;
    return ItemKind::Unplayable;
}

// Reads one script and goes on after a problem, so that one pass reports as much as it can. Values
// returned after a refusal are only fillers, because one entry in problems is enough for
// ParseScript to withhold the script.
class Reader {
public:
    std::vector<std::string> problems;

    // The actor may be an empty string but must be present, while the emotion must be present and
    // not empty.
    std::optional<Line> ReadLine(const XmlNode& node, const std::string& where) {
        const std::optional<std::string> actor = node.Attribute("actor");
        const std::optional<std::string> emotion = node.Attribute("emotion");
        if (!actor) return Refuse(where + ": a line without an actor");
        if (!emotion || emotion->empty()) return Refuse(where + ": a line without an emotion");
        Line line;
        line.actorWritten = *actor;
        line.emotion = EmotionState(*emotion);
        const std::optional<std::string> action = node.Attribute("action");
        line.action = action.value_or("");
        line.actor = ActorWithSuffix(*actor, action);
        line.text = node.InnerText();
        return line;
    }

    // The lines of a line item or a response container; lines of an "Empty" actor are dropped.
    std::vector<Line> ReadLines(const XmlNode& parent, const std::string& where) {
        std::vector<Line> lines;
        for (const XmlNode& child : parent.Children()) {
            // A child with no actor attribute is not dropped here: it reads as an empty name, goes
            // on to ReadLine and is refused there.
            if (Contains(child.Attribute("actor").value_or(""), "Empty")) continue;
            if (std::optional<Line> line = ReadLine(child, where)) lines.push_back(std::move(*line));
        }
        // A parent whose lines were all dropped or refused counts as a problem too, so an accepted
        // line item has at least one line.
        if (lines.empty()) Refuse(where + ": no line to show");
        return lines;
    }

    // A missing attribute and one that does not parse are refused alike; the missing one shows as
    // "" in the message.
    std::optional<int> Number(const XmlNode& node, const char* attribute, const std::string& where) {
        const std::optional<std::string> text = node.Attribute(attribute);
        const std::optional<std::int32_t> value = text ? engine::ParseInt(*text) : std::nullopt;
        if (!value) {
            Refuse(where + ": " + attribute + " \"" + text.value_or("") + "\" is not a whole number");
            return std::nullopt;
        }
        return *value;
    }

    // Expects the question as the first child element, then takes the answers and the responses by
    // their element names. Each answer names its response by position, counted from 0 among the
    // storyItem children.
    void ReadChoice(const XmlNode& node, Item& item, const std::string& where) {
        const std::optional<XmlNode> first = node.FirstChildElement();
        if (!first || first->Name() == "answer" || first->Name() == "storyItem") {
            Refuse(where + ": a choice without its question first");
        } else if (std::optional<Line> question = ReadLine(*first, where + " question")) {
            item.question = std::move(*question);
        }
        for (const XmlNode& answer : node.Children("answer")) {
            Answer read;
            // The -1 stands in for a number already refused. It also fails the range check below,
            // so such an answer is reported twice.
            read.idResponse = Number(answer, "idResponse", where + " answer").value_or(-1);
            // A price is optional and a missing one means 0, but a price that is written must be a
            // whole number.
            if (answer.HasAttribute("price")) read.price = Number(answer, "price", where + " answer").value_or(0);
            read.text = answer.InnerText();
            item.answers.push_back(std::move(read));
        }
        const std::vector<XmlNode> responses = node.Children("storyItem");
        for (std::size_t r = 0; r < responses.size(); ++r) {
            std::vector<Line> lines;
            // A response without a child element keeps its empty list and is still added; leaving
            // it out would shift the positions that idResponse counts. One with a container must
            // hold a line, by the rule of ReadLines.
            if (std::optional<XmlNode> container = responses[r].FirstChildElement())
                lines = ReadLines(*container, where + " response " + std::to_string(r));
            item.responses.push_back(std::move(lines));
        }
        if (item.answers.empty()) Refuse(where + ": a choice without answers");
        // This check has to wait until the responses are read, since their number is the limit:
        // with two responses, 0 and 1 pass and 2 is refused.
        for (const Answer& answer : item.answers)
            if (answer.idResponse < 0 || answer.idResponse >= static_cast<int>(item.responses.size()))
                Refuse(where + ": answer \"" + answer.text + "\" points at response " + std::to_string(answer.idResponse) +
                       " of " + std::to_string(item.responses.size()));
    }

    // Returning nullopt lets a function with an optional result note the problem and leave in one
    // statement.
    std::nullopt_t Refuse(std::string problem) {
        problems.push_back(std::move(problem));
        return std::nullopt;
    }
};

}  // namespace

ParsedScript ParseScript(std::string_view xmlText) {
    ParsedScript parsed;
    std::string error;
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(xmlText, &error);
    if (!document) {
        parsed.problems.push_back("the script does not parse: " + error);
        return parsed;
    }
    Reader reader;
    Script script;
    const std::optional<XmlNode> keys = document->Select("xml/characters_en");
    const std::optional<XmlNode> names = document->Select("xml/characters_Translation");
    if (!keys || !names) {
        reader.Refuse("no characters_en or characters_Translation");
    } else {
        // Keys and translations belong together by position, so the order of both lists matters.
        for (const std::string& entry : engine::Split(keys->InnerText(), ',')) script.keys.push_back(Before(entry, '#'));
        const std::vector<std::string> translations = engine::Split(names->InnerText(), ',');
        // Too few names refuse the script, while names beyond the last key are ignored.
        if (translations.size() < script.keys.size())
            reader.Refuse("characters_Translation holds " + std::to_string(translations.size()) + " names for " +
                          std::to_string(script.keys.size()) + " keys");
        for (std::size_t i = 0; i < script.keys.size(); ++i) {
            // The test comes before the insertion, or each key would find itself and count as
            // repeated.
            if (script.names.count(script.keys[i])) reader.Refuse("the key \"" + script.keys[i] + "\" is repeated");
            if (i < translations.size()) script.names[script.keys[i]] = translations[i];
        }
    }
    const std::vector<XmlNode> items = document->SelectNodes("xml/storyItem");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string where = "item " + std::to_string(i);
        Item item;
        const std::optional<std::string> type = items[i].Attribute("type");
        // Only a missing type is refused; a type that is present but unknown passes.
        if (!type) reader.Refuse(where + " has no type");
        item.type = type.value_or("");
        item.kind = KindOf(item.type);
        item.condition = items[i].Attribute("condition");
        if (item.kind == ItemKind::Lines) item.lines = reader.ReadLines(items[i], where);
        if (item.kind == ItemKind::Choices) reader.ReadChoice(items[i], item, where);
        script.items.push_back(std::move(item));
    }
    parsed.problems = std::move(reader.problems);
    // The test reads parsed.problems because the reader's list has just been moved from.
    if (parsed.problems.empty()) parsed.script = std::move(script);
    return parsed;
}

std::string EmotionState(std::string_view emotion) { return engine::FirstUpperRestLower(emotion, "en"); }

// The words are tried in the order of this list, not in the order they stand in the action: actor
// "Anna" with "Phone_sms" becomes "Anna_SMS". The action is lowered first because the words are
// written in lower case.
std::string ActorWithSuffix(const std::string& actor, const std::optional<std::string>& action) {
    if (!action) return actor;
    const std::string lower = engine::AsciiLower(*action);
    for (const auto& [part, suffix] : {std::pair{"sms", "_SMS"}, std::pair{"phone", "_Phone"},
                                       std::pair{"clock", "_Clock"}, std::pair{"calendar", "_Calendar"}})
        if (Contains(lower, part)) return actor + suffix;
    return actor;
}

// "Thinking#SmsMe" gives two actions, to be run through ParseAction one by one. The size is in
// bytes, and a lone "#" gives none.
std::vector<std::string> ActionsOf(const std::string& actionText) {
    if (actionText.size() < 2) return {};
    return engine::Split(actionText, '#');
}

// Only the first two parts count, so a parameter ends at the next "_". "NextScene_12a" gives the
// name "NextScene" and the parameter "12a"; a missing part becomes an empty string.
Action ParseAction(std::string_view action) {
    const std::vector<std::string> parts = engine::Split(action, '_');
    return {parts.empty() ? std::string() : parts[0], parts.size() >= 2 ? parts[1] : std::string()};
}

std::string NextSceneScript(std::string parameter) {
    const std::size_t letters = static_cast<std::size_t>(std::count_if(parameter.begin(), parameter.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }));
    // The zeros inserted are 4 minus the number of non-letters. "12a" has one letter in three
    // characters, so 1 + 4 - 3 = 2 zeros give "scene_0012a.xml". The condition also keeps the
    // unsigned count from wrapping: with four or more non-letters nothing is added.
    if (parameter.size() - letters <= 3) parameter.insert(0, letters + 4 - parameter.size(), '0');
    return "scene_" + parameter + ".xml";
}

// A script's position within its "!" entry selects the place at the same position in the location
// entry numbered by decided. With decided 0, the second script of "a.xml!b.xml" and locations[0]
// "park!cafe" give "cafe". The first entry that lists the script settles the result, even when
// that result is none.
std::optional<std::string> BranchLocation(const std::string& script, const Branches& branches) {
    if (!branches.storyLevelXmls || !branches.possibleStoryLocationsFromXml) return std::nullopt;
    const auto& locations = *branches.possibleStoryLocationsFromXml;
    for (const auto& world : *branches.storyLevelXmls)
        for (const std::string& entry : world) {
            // An entry without "!" offers no choice and is passed, even if it equals the script.
            if (!Contains(entry, "!")) continue;
            const std::vector<std::string> parts = engine::Split(entry, '!');
            const auto found = std::find(parts.begin(), parts.end(), script);
            if (found == parts.end()) continue;
            // Lists that disagree name no place: the pick is dropped rather than guessed.
            if (branches.decided >= locations.size()) return std::nullopt;
            const std::vector<std::string> places = engine::Split(locations[branches.decided], '!');
            const std::size_t k = static_cast<std::size_t>(found - parts.begin());
            if (k >= places.size()) return std::nullopt;
            return places[k];
        }
    return std::nullopt;
}

bool HasCondition(const std::vector<std::string>& conditions, const std::string& name) {
    return std::find(conditions.begin(), conditions.end(), name) != conditions.end();
}

// The parameter and the name are judged separately, the parameter first. An unknown name leaves
// the outcome as it was, though its parameter may still set an effect.
ActionEffect RunAction(std::string_view text, Outcome& outcome, const Branches& branches) {
    const Action action = ParseAction(text);
    ActionEffect effect;
    if (action.parameter == "SelfCloud") effect.thinking = true;
    else if (action.parameter == "SelfCloudStop") effect.thinking = false;
    else if (action.parameter == "Bell") effect.keepsPause = true;

    if (action.name == "Thinking") {
        effect.thinking = true;
    } else if (action.name == "SmsMe") {
        effect.chat = true;
    } else if (action.name == "Condition" || action.name == "SetCondition") {
        effect.logsSetCondition = action.name == "SetCondition";
        // Adding a condition only when it is absent keeps repeated actions from growing the list.
        if (!HasCondition(outcome.conditions, action.parameter)) outcome.conditions.push_back(action.parameter);
    } else if (action.name == "ClearCondition") {
        auto& c = outcome.conditions;
        c.erase(std::remove(c.begin(), c.end(), action.parameter), c.end());
    } else if (action.name == "NextScene") {
        // The file name is built first because BranchLocation looks for the padded form, not for
        // the raw parameter.
        outcome.nextStoryXml = NextSceneScript(action.parameter);
        const std::optional<std::string> location = BranchLocation(outcome.nextStoryXml, branches);
        outcome.nextStoryLocation = location.value_or("");
        // Without a location both strings end up empty, so a NextScene that finds no place also
        // wipes the pick of an earlier one.
        if (!location) outcome.nextStoryXml.clear();
    }
    return effect;
}

// With item 0 under an unmet condition, item 1 a marker and item 2 lines, a call from 0 returns 2,
// whatever condition item 2 has. A second marker directly after the first is passed with a note,
// like an unplayable item.
std::optional<std::size_t> NextPlayableItem(const Script& script, std::size_t index,
                                            const std::vector<std::string>& conditions,
                                            std::vector<std::string>* skipped) {
    const std::size_t count = script.items.size();
    while (index < count) {
        // The bound is tested before the item is read, since the last items may all be passed
        // here.
        while (index < count && script.items[index].condition && !HasCondition(conditions, *script.items[index].condition))
            ++index;
        if (index >= count) return std::nullopt;
        // The item after a marker plays untested.
        if (script.items[index].kind == ItemKind::Background && ++index >= count) return std::nullopt;
        if (script.items[index].kind == ItemKind::Lines || script.items[index].kind == ItemKind::Choices) return index;
        // Notes are added to what the list already holds; a null pointer means the caller wants
        // none.
        if (skipped)
            skipped->push_back("item " + std::to_string(index) + " (type \"" + script.items[index].type +
                               "\") cannot be played and is passed");
        ++index;
    }
    return std::nullopt;
}

// Cutting at "_" takes off the suffix from ActorWithSuffix, so "Anna_SMS" is looked up as "Anna".
// An unknown key gives an empty name.
std::string DisplayName(const Script& script, const std::string& actor) {
    const auto found = script.names.find(Before(actor, '_'));
    return found == script.names.end() ? std::string() : found->second;
}

bool IsNarratorLike(std::string_view actor) { return Contains(actor, "Narator") || Contains(actor, "Note"); }
bool IsMiddleActor(std::string_view actor) { return IsNarratorLike(actor) || Contains(actor, "SMS"); }
bool IsChatActor(std::string_view actor) { return !IsNarratorLike(actor) && Contains(actor, "SMS"); }
// ReadLines drops lines of such actors, but a choice's question is read by ReadLine directly, so
// one can still occur there.
bool IsEmptyActor(std::string_view actor) { return !IsMiddleActor(actor) && Contains(actor, "Empty"); }

}  // namespace game::story
