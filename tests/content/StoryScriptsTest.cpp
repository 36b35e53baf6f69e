// Checks the built-in story scripts of every language. The story player reads answers and
// responses by position, plays conditional items by name and picks the branch story by a script
// name made from an action; a script it refuses plays no story at all. So every script is read
// here by the game's own parser, compared with English, and walked on every path by the rules
// the game's player follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"
#include "engine/text/XmlDocument.h"
#include "game/story/StoryScript.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

const std::vector<std::string> kLanguages = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                             "pt", "ru", "sr", "es", "sv", "tr", "uk"};
const std::set<std::string> kCyrillicLanguages = {"ru", "sr", "uk"};

// Names that may stand as in English in a Latin-script translation.
const std::set<std::string> kProperNames = {"Theo", "Théo", "Rosa", "Ilse", "Anton"};

// A text is typed into a bubble on a phone screen; the player's name is counted at this length.
constexpr std::size_t kMaxLineLength = 120;
constexpr std::size_t kPlayerNameLength = 10;
constexpr std::size_t kMaxAnswerLength = 40;
constexpr std::size_t kMaxDisplayNameLength = 20;

// Action names that do something by name, and parameters that do something whatever the name.
const std::set<std::string> kActionNames = {"Thinking",       "SmsMe",   "Condition", "SetCondition",
                                            "ClearCondition", "SoundOn", "NextScene"};
const std::set<std::string> kActionParameters = {"SelfCloud", "SelfCloudStop", "Bell"};
const std::set<std::string> kConditionActions = {"Condition", "SetCondition", "ClearCondition"};

// ---------------------------------------------------------------- the script as the player reads it

struct Line {
    std::string element;
    std::string actorWritten;
    std::string actor;  // after the suffix an action adds
    std::string emotion;
    std::string action;
    bool hasAction = false;
    std::string text;
};

struct Answer {
    int idResponse = 0;
    std::optional<int> price;
    std::string text;
};

struct Response {
    bool empty = true;  // no container: the story goes straight on
    std::string container;
    std::vector<Line> lines;
};

struct Item {
    std::string type;
    std::optional<std::string> condition;
    std::vector<Line> lines;  // line items
    Line question;            // choice items
    std::vector<Answer> answers;
    std::vector<Response> responses;

    bool IsChoice() const { return type == "Choices" || type == "ChoicesHairClothes"; }
    bool IsLines() const { return type == "StoryLine" || type == "Narator"; }
};

struct Script {
    std::string name;      // "scene_0001"
    std::string language;  // "en"
    std::string charactersEn;
    std::vector<std::string> keys;
    std::vector<std::string> translations;
    std::vector<Item> items;
    std::vector<std::string> problems;  // what the game refuses, or what would stall a player
    game::story::Script played;         // the script as the game reads it
};

// The part of a name before its first separator.
std::string Before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }

// The queued actions of a line, as the player queues them.
std::vector<std::string> ActionsOf(const Line& line) { return game::story::ActionsOf(line.action); }

std::optional<Line> ReadLine(const engine::XmlNode& node, const std::string& where, Script& script) {
    Line line;
    line.element = node.Name();
    const std::optional<std::string> actor = node.Attribute("actor");
    const std::optional<std::string> emotion = node.Attribute("emotion");
    if (!actor || !emotion || emotion->empty()) {
        script.problems.push_back(where + ": a line without actor or emotion");
        return std::nullopt;
    }
    line.actorWritten = *actor;
    line.emotion = game::story::EmotionState(*emotion);
    line.hasAction = node.HasAttribute("action");
    line.action = node.Attribute("action").value_or("");
    line.actor = game::story::ActorWithSuffix(line.actorWritten, node.Attribute("action"));
    line.text = node.InnerText();
    // Markup written as elements would be parsed away and its words lost or run together.
    if (!node.Children().empty()) script.problems.push_back(where + ": a line holding elements");
    return line;
}

// The lines of a line item or a response container, with the lines of an "Empty" actor dropped.
std::vector<Line> ReadLines(const engine::XmlNode& parent, const std::string& where, Script& script) {
    std::vector<Line> lines;
    for (const engine::XmlNode& child : parent.Children()) {
        if (engine::Contains(child.Attribute("actor").value_or(""), "Empty")) continue;
        if (std::optional<Line> line = ReadLine(child, where, script)) lines.push_back(*line);
    }
    if (lines.empty()) script.problems.push_back(where + ": no line to show");
    return lines;
}

Script ReadScript(const std::string& language, const std::string& name) {
    Script script;
    script.name = name;
    script.language = language;
    const std::string resource = "Story/" + language + "/" + name;
    const std::optional<std::string> text = Resources::LoadText(resource);
    std::optional<engine::XmlDocument> document = text ? engine::XmlDocument::Parse(*text) : std::nullopt;
    if (!document) {
        script.problems.push_back(resource + " is missing or does not parse");
        return script;
    }
    // What the game itself refuses; the checks below are the writers' own rules on top.
    game::story::ParsedScript parsed = game::story::ParseScript(*text);
    for (const std::string& problem : parsed.problems) script.problems.push_back("the game refuses it: " + problem);
    if (parsed.script) script.played = std::move(*parsed.script);
    const std::optional<engine::XmlNode> keys = document->Select("xml/characters_en");
    const std::optional<engine::XmlNode> names = document->Select("xml/characters_Translation");
    if (!keys || !names) {
        script.problems.push_back("no characters_en or characters_Translation");
    } else {
        script.charactersEn = keys->InnerText();
        for (const std::string& entry : engine::Split(script.charactersEn, ',')) script.keys.push_back(Before(entry, '#'));
        script.translations = engine::Split(names->InnerText(), ',');
        if (script.translations.size() != script.keys.size())
            script.problems.push_back("characters_Translation does not hold one name per key");
        if (std::set<std::string>(script.keys.begin(), script.keys.end()).size() != script.keys.size())
            script.problems.push_back("a key is repeated in characters_en");
    }
    const std::vector<engine::XmlNode> items = document->SelectNodes("xml/storyItem");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string where = "item " + std::to_string(i);
        Item item;
        const std::optional<std::string> type = items[i].Attribute("type");
        if (!type) {
            script.problems.push_back(where + " has no type");
            continue;
        }
        item.type = *type;
        item.condition = items[i].Attribute("condition");
        if (item.IsLines()) {
            item.lines = ReadLines(items[i], where, script);
        } else if (item.IsChoice()) {
            const std::vector<engine::XmlNode> children = items[i].Children();
            if (children.empty() || children[0].Name() == "answer" || children[0].Name() == "storyItem") {
                script.problems.push_back(where + ": a choice without its question first");
            } else if (std::optional<Line> question = ReadLine(children[0], where + " question", script)) {
                item.question = *question;
            }
            for (const engine::XmlNode& answer : items[i].Children("answer")) {
                const std::optional<std::int32_t> id = engine::ParseInt(answer.Attribute("idResponse").value_or(""));
                if (!id) script.problems.push_back(where + ": an answer without a whole-number idResponse");
                Answer read{id.value_or(-1), std::nullopt, answer.InnerText()};
                if (answer.HasAttribute("price")) {
                    read.price = engine::ParseInt(*answer.Attribute("price"));
                    if (!read.price) script.problems.push_back(where + ": a price that is not a whole number");
                }
                item.answers.push_back(read);
            }
            const std::vector<engine::XmlNode> responses = items[i].Children("storyItem");
            for (std::size_t r = 0; r < responses.size(); ++r) {
                Response response;
                if (std::optional<engine::XmlNode> container = responses[r].FirstChildElement()) {
                    response.empty = false;
                    response.container = container->Name();
                    response.lines = ReadLines(*container, where + " response " + std::to_string(r), script);
                }
                item.responses.push_back(response);
            }
            if (item.answers.size() < 2) script.problems.push_back(where + ": a choice needs two answers at least");
            std::set<int> answered;
            for (const Answer& answer : item.answers) {
                if (answer.idResponse < 0 || answer.idResponse >= static_cast<int>(item.responses.size()))
                    script.problems.push_back(where + ": an answer points past the responses");
                answered.insert(answer.idResponse);
            }
            for (std::size_t r = 0; r < item.responses.size(); ++r)
                if (!answered.count(static_cast<int>(r)))
                    script.problems.push_back(where + ": response " + std::to_string(r) + " has no answer");
        } else if (item.type != "Background") {
            // Loading starts no line for any other type, so the story would stop there.
            script.problems.push_back(where + " has the type \"" + item.type + "\", which does not play");
        }
        script.items.push_back(item);
    }
    if (script.items.empty()) script.problems.push_back("no story items");
    for (std::size_t i = 0; i < script.items.size(); ++i) {
        if (script.items[i].type != "Background") continue;
        if (i + 1 == script.items.size())
            script.problems.push_back("a Background item last: the player would step past the end");
        else if (script.items[i + 1].type == "Background")
            script.problems.push_back("two Background items in a row: the second one stops the story");
    }
    return script;
}

// Every line of a script with the place it stands, in document order.
struct Placed {
    std::string where;
    const Line* line;
};

std::vector<Placed> AllLines(const Script& script) {
    std::vector<Placed> lines;
    for (std::size_t i = 0; i < script.items.size(); ++i) {
        const Item& item = script.items[i];
        const std::string where = script.name + " item " + std::to_string(i);
        for (const Line& line : item.lines) lines.push_back({where, &line});
        if (item.IsChoice()) lines.push_back({where + " question", &item.question});
        for (std::size_t r = 0; r < item.responses.size(); ++r)
            for (const Line& line : item.responses[r].lines)
                lines.push_back({where + " response " + std::to_string(r), &line});
    }
    return lines;
}

// Every text a player reads, with its kind, in document order.
struct Text {
    enum Kind { kLine, kAnswer, kName } kind;
    std::string where;
    std::string text;
};

std::vector<Text> AllTexts(const Script& script) {
    std::vector<Text> texts;
    for (std::size_t k = 0; k < script.translations.size(); ++k)
        texts.push_back({Text::kName, script.name + " name " + std::to_string(k), script.translations[k]});
    for (const Placed& placed : AllLines(script)) texts.push_back({Text::kLine, placed.where, placed.line->text});
    for (std::size_t i = 0; i < script.items.size(); ++i)
        for (std::size_t a = 0; a < script.items[i].answers.size(); ++a)
            texts.push_back({Text::kAnswer, script.name + " item " + std::to_string(i) + " answer " + std::to_string(a),
                             script.items[i].answers[a].text});
    return texts;
}

// The shape of a script: everything but its words. Every language must have English's.
std::string LineShape(const Line& line) {
    return line.element + " " + line.actorWritten + " " + line.emotion + " " + (line.hasAction ? "[" + line.action + "]" : "-");
}

std::vector<std::string> Shape(const Script& script) {
    std::vector<std::string> shape;
    shape.push_back("characters " + script.charactersEn + " names " + std::to_string(script.translations.size()));
    for (std::size_t i = 0; i < script.items.size(); ++i) {
        const Item& item = script.items[i];
        const std::string at = "item " + std::to_string(i) + ": ";
        shape.push_back(at + item.type + " if " + item.condition.value_or("-"));
        for (const Line& line : item.lines) shape.push_back(at + "line " + LineShape(line));
        if (!item.IsChoice()) continue;
        shape.push_back(at + "question " + LineShape(item.question));
        for (const Answer& answer : item.answers)
            shape.push_back(at + "answer " + std::to_string(answer.idResponse) + " price " +
                            (answer.price ? std::to_string(*answer.price) : "-"));
        for (std::size_t r = 0; r < item.responses.size(); ++r) {
            const Response& response = item.responses[r];
            shape.push_back(at + "response " + std::to_string(r) + (response.empty ? " empty" : " in " + response.container));
            for (const Line& line : response.lines) shape.push_back(at + "response line " + LineShape(line));
        }
    }
    return shape;
}

// What a translation must carry over unchanged: rich-text tags and the player's name.
std::vector<std::string> MarkupOf(std::string_view text) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close == std::string_view::npos) break;
            marks.emplace_back(text.substr(i, close - i + 1));
            i = close;
        } else if (text.substr(i, 4) == "****") {
            marks.emplace_back("****");
            i += 3;
        }
    }
    return marks;
}

// The length a player sees: tags take no room, the player's name takes its own.
std::size_t VisibleLength(std::string_view text) {
    std::string visible;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && text.find('>', i) != std::string_view::npos) {
            i = text.find('>', i);
            continue;
        }
        visible += text[i];
    }
    const std::string withName = engine::ReplaceAll(visible, "****", std::string(kPlayerNameLength, 'N'));
    return engine::CodePointCount(withName);
}

bool IsCyrillic(char32_t c) { return c >= U'\u0400' && c <= U'\u04FF'; }
bool IsLatinLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= U'\u00C0' && c <= U'\u024F' && c != U'\u00D7' && c != U'\u00F7');
}

// The runs of Latin letters in a text, tags left out.
std::vector<std::string> LatinWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inTag = false;
    for (char32_t c : engine::DecodeUtf8(text)) {
        if (c == U'<') inTag = true;
        if (!inTag && IsLatinLetter(c)) {
            word += engine::EncodeUtf8(c);
            continue;
        }
        if (c == U'>') inTag = false;
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// ---------------------------------------------------------------- the configuration's story levels

struct StoryLevel {
    std::size_t world = 0;
    std::size_t level = 0;
    std::string locationField;
    std::string scripts;  // as written: one name, or several joined by "!" at a branch point
    bool IsBranchPoint() const { return engine::Contains(locationField, "!"); }
};

struct Configuration {
    std::vector<std::vector<std::string>> storyLevelXmls;  // per world, per level
    std::vector<std::string> possibleStoryLocationsFromXml;
    std::vector<StoryLevel> stories;  // the levels of mode 10, in configuration order
};

std::optional<Configuration> ReadConfiguration() {
    if (!Resources::Exists("WorldLevelStarsPoints")) return std::nullopt;
    std::optional<engine::XmlDocument> document = Resources::LoadXml("WorldLevelStarsPoints");
    if (!document) return std::nullopt;
    Configuration c;
    const std::vector<engine::XmlNode> worlds = document->SelectNodes("levelstarspoints/world");
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        c.storyLevelXmls.emplace_back();
        const std::vector<std::string> records = engine::Split(worlds[w].Attribute("types").value_or(""), ',');
        for (std::size_t l = 0; l < records.size(); ++l) {
            const std::vector<std::string> fields = engine::Split(records[l], '#');
            if (fields.size() < 5) continue;
            c.storyLevelXmls[w].push_back(fields[2]);
            if (engine::Contains(fields[1], "!")) c.possibleStoryLocationsFromXml.push_back(fields[1]);
            if (fields[0] == "10") c.stories.push_back({w, l, fields[1], fields[2]});
        }
    }
    return c;
}

// ---------------------------------------------------------------- playing a script

// The state a story carries, and the branch lists of the blackboard that "NextScene" reads.
struct Outcome {
    std::set<std::string> conditions;
    std::string nextStoryXml;
    std::string nextStoryLocation;
    std::set<std::pair<std::size_t, bool>> itemsSeen;  // (item, played): a conditional item reached
};

struct Branches {
    const Configuration* configuration = nullptr;  // none: "NextScene" finds no branch point
    std::size_t decided = 0;                        // entries of storyLocations so far
};

using Action = game::story::Action;
Action ParseAction(const std::string& action) { return game::story::ParseAction(action); }

// Plays a script from its first item on every path through its choices, with the rules the
// game's player follows (the next item past conditions and markers, every line's actions), calling
// `finished` with the outcome of each path and `stuck` where a writer's slip shows.
class Player {
public:
    Player(const Script& script, const Branches& branches,
           std::function<void(const Outcome&)> finished, std::function<void(const std::string&)> stuck)
        : script(script.played), branches(branches), finished(std::move(finished)), stuck(std::move(stuck)) {}

    void Play(Outcome start) { Load(0, std::move(start)); }

private:
    game::story::Branches GameBranches() const {
        if (!branches.configuration) return {};
        return {&branches.configuration->storyLevelXmls, &branches.configuration->possibleStoryLocationsFromXml,
                branches.decided};
    }

    void RunLines(const std::vector<game::story::Line>& lines, Outcome& outcome) const {
        game::story::Outcome state{{outcome.conditions.begin(), outcome.conditions.end()}, outcome.nextStoryXml,
                                   outcome.nextStoryLocation};
        for (const game::story::Line& line : lines)
            for (const std::string& action : game::story::ActionsOf(line.action))
                game::story::RunAction(action, state, GameBranches());
        outcome.conditions = {state.conditions.begin(), state.conditions.end()};
        outcome.nextStoryXml = state.nextStoryXml;
        outcome.nextStoryLocation = state.nextStoryLocation;
    }

    void Load(std::size_t index, Outcome outcome) {
        const std::size_t count = script.items.size();
        for (std::size_t i = index; i < count && script.items[i].condition; ++i) {
            const bool met = outcome.conditions.count(*script.items[i].condition) > 0;
            outcome.itemsSeen.insert({i, met});
            if (met) break;
        }
        std::vector<std::string> skipped;
        const std::vector<std::string> conditions(outcome.conditions.begin(), outcome.conditions.end());
        const std::optional<std::size_t> found = game::story::NextPlayableItem(script, index, conditions, &skipped);
        for (const std::string& note : skipped) stuck(note);
        // The game ends a story that runs out of items; a script must not count on it.
        if (!found) return stuck("the story steps past its last item");
        const game::story::Item& item = script.items[*found];
        if (item.kind == game::story::ItemKind::Lines) {
            RunLines(item.lines, outcome);
            return Next(*found, std::move(outcome));
        }
        RunLines({item.question}, outcome);
        for (const game::story::Answer& answer : item.answers) {
            Outcome chosen = outcome;
            const std::vector<game::story::Line>& response = item.responses[static_cast<std::size_t>(answer.idResponse)];
            if (response.empty()) {
                Load(*found + 1, std::move(chosen));
                continue;
            }
            RunLines(response, chosen);
            Next(*found, std::move(chosen));
        }
    }

    // A tap after the last line of an item: the next item, or the end of the story.
    void Next(std::size_t index, Outcome outcome) {
        if (index + 1 < script.items.size()) return Load(index + 1, std::move(outcome));
        finished(outcome);
    }

    const game::story::Script& script;
    Branches branches;
    std::function<void(const Outcome&)> finished;
    std::function<void(const std::string&)> stuck;
};

// ---------------------------------------------------------------- the figures listed for artists

struct Figures {
    std::map<std::string, std::set<std::string>> emotions;  // by actor
    std::vector<std::string> problems;
};

fs::path DocsFile() { return Resources::Root().parent_path() / "docs" / "stories.md"; }

// The table between the "figures" markers: "| `Actor` | ... | `Emotion`, `Emotion` |".
Figures ReadFigures() {
    Figures figures;
    std::ifstream file(DocsFile());
    if (!file) {
        figures.problems.push_back(DocsFile().string() + " is missing");
        return figures;
    }
    bool inTable = false;
    std::string row;
    while (std::getline(file, row)) {
        if (engine::Contains(row, "<!-- figures: begin -->")) inTable = true;
        if (engine::Contains(row, "<!-- figures: end -->")) inTable = false;
        if (!inTable || row.rfind("| `", 0) != 0) continue;
        const std::vector<std::string> cells = engine::Split(row, '|');
        if (cells.size() < 5) {
            figures.problems.push_back("a figure row without its three cells: " + row);
            continue;
        }
        auto quoted = [](const std::string& cell) {
            std::vector<std::string> names;
            const std::vector<std::string> parts = engine::Split(cell, '`');
            for (std::size_t i = 1; i < parts.size(); i += 2) names.push_back(parts[i]);
            return names;
        };
        const std::vector<std::string> actor = quoted(cells[1]);
        const std::vector<std::string> resource = quoted(cells[2]);
        if (actor.size() != 1 || resource.empty() || resource[0] != "Characters/" + actor[0] + "/Character") {
            figures.problems.push_back("a figure row whose resource is not Characters/<actor>/Character: " + row);
            continue;
        }
        for (const std::string& emotion : quoted(cells[3])) figures.emotions[actor[0]].insert(emotion);
    }
    if (figures.emotions.empty()) figures.problems.push_back("no figure table in " + DocsFile().string());
    return figures;
}

// ---------------------------------------------------------------- the figure templates

// The story player instantiates "Characters/<actor>/Character" and then reaches into it by name:
// the actor on the root's StoryCharacter, the animator of the first child whose states are the
// emotions, and on a chat figure the two labels it types into. A figure that misses one of them
// shows nothing or the wrong face, or stalls the chat.

bool IsActiveObject(const engine::XmlNode& object) {
    const std::string active = object.Attribute("active").value_or("true");
    return active != "false" && active != "0";
}

std::optional<engine::XmlNode> ComponentOf(const engine::XmlNode& object, const std::string& type) {
    for (const engine::XmlNode& component : object.Children("component"))
        if (component.Attribute("type").value_or("") == type) return component;
    return std::nullopt;
}

std::optional<engine::XmlNode> ChildObject(const engine::XmlNode& object, const std::string& name) {
    for (const engine::XmlNode& child : object.Children("object"))
        if (child.Attribute("name").value_or("") == name) return child;
    return std::nullopt;
}

std::optional<engine::XmlNode> ObjectAt(engine::XmlNode object, const std::string& path) {
    for (const std::string& step : engine::Split(path, '/')) {
        std::optional<engine::XmlNode> next = ChildObject(object, step);
        if (!next) return std::nullopt;
        object = *next;
    }
    return object;
}

// A PNG whose header (IHDR, colour type at byte 25) has an alpha channel: figures stand over the
// level picture, so a picture without one would show as a box.
bool IsPngWithAlpha(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(26, '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
    if (head.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0 || head.compare(12, 4, "IHDR") != 0) return false;
    const auto colourType = static_cast<unsigned char>(head[25]);
    return colourType == 4 || colourType == 6;
}

void CheckSprites(const engine::XmlNode& object, const fs::path& folder, const std::string& where,
                  std::vector<std::string>& problems) {
    for (const engine::XmlNode& component : object.Children("component")) {
        if (component.Attribute("type").value_or("") != "SpriteRenderer") continue;
        const std::string sprite = component.Attribute("sprite").value_or("");
        if (sprite.empty() || !IsPngWithAlpha(folder / sprite))
            problems.push_back(where + ": the sprite \"" + sprite + "\" is not a PNG with alpha beside the figure");
    }
    for (const engine::XmlNode& child : object.Children("object"))
        CheckSprites(child, folder, where + "/" + child.Attribute("name").value_or("?"), problems);
}

std::vector<std::string> CheckFigure(const std::string& actor, const std::set<std::string>& emotions) {
    const std::string resource = "Characters/" + actor + "/Character";
    std::optional<engine::XmlDocument> document = Resources::LoadXml(resource);
    if (!document) return {resource + " is missing or does not parse"};
    const engine::XmlNode prefab = document->Root();
    const std::vector<engine::XmlNode> roots = prefab.Children("object");
    if (prefab.Name() != "prefab" || roots.size() != 1) return {resource + " is not a <prefab> with one root object"};
    const engine::XmlNode& root = roots[0];
    std::vector<std::string> problems;
    // Figures are found again by this name: another one would make a new figure for every line.
    const std::optional<engine::XmlNode> character = ComponentOf(root, "StoryCharacter");
    if (!character || character->Attribute("name").value_or("") != actor) {
        problems.push_back("the root has no StoryCharacter named " + actor);
    } else {
        const std::vector<std::string> scale = engine::Split(character->Attribute("scaleOnScene").value_or(""), ' ');
        bool positive = scale.size() == 3;
        for (const std::string& part : scale) {
            const std::optional<float> value = engine::ParseFloat(part);
            positive = positive && value && *value > 0;
        }
        if (!positive) problems.push_back("scaleOnScene is not three positive numbers: the figure would vanish");
    }
    const std::vector<engine::XmlNode> children = root.Children("object");
    if (children.empty() || !ComponentOf(children[0], "Animator")) {
        problems.push_back("the first child has no animator to play the emotions");
    } else {
        std::set<std::string> faces = emotions;
        faces.insert("Default");
        int shown = 0;
        for (const std::string& emotion : emotions)
            if (!ChildObject(children[0], emotion)) problems.push_back("nothing to show for the emotion " + emotion);
        for (const engine::XmlNode& child : children[0].Children("object"))
            if (faces.count(child.Attribute("name").value_or("")) && IsActiveObject(child)) ++shown;
        if (shown != 1) problems.push_back("shows " + std::to_string(shown) + " faces before an emotion plays, not one");
    }
    if (engine::Contains(actor, "SMS")) {
        const std::optional<engine::XmlNode> holder = ObjectAt(root, "TextHolder");
        if (!holder || !ComponentOf(*holder, "Animator")) problems.push_back("no TextHolder with an animator to open the chat");
        for (const std::string label : {"TextHolder/NameTagHolder/NameHolder/Text", "TextHolder/CharacterTextHolder/Text"}) {
            const std::optional<engine::XmlNode> text = ObjectAt(root, label);
            if (!text || !ComponentOf(*text, "Text")) problems.push_back("no label at " + label);
        }
    }
    CheckSprites(root, Resources::Root() / "Characters" / actor, "Character", problems);
    return problems;
}

// ---------------------------------------------------------------- the fixture

class StoryScriptsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scripts = new std::map<std::string, std::map<std::string, Script>>;
        const fs::path english = Resources::Root() / "Story" / "en";
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(english, error))
            if (entry.is_regular_file() && entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const std::string& language : kLanguages)
            for (const std::string& name : names) (*scripts)[language][name] = ReadScript(language, name);
        configuration = ReadConfiguration();
        figures = ReadFigures();
    }
    static void TearDownTestSuite() {
        delete scripts;
        scripts = nullptr;
        names.clear();
    }

    static const Script& Get(const std::string& language, const std::string& name) { return scripts->at(language).at(name); }

    static std::map<std::string, std::map<std::string, Script>>* scripts;
    static std::vector<std::string> names;
    static std::optional<Configuration> configuration;
    static Figures figures;
};

std::map<std::string, std::map<std::string, Script>>* StoryScriptsTest::scripts = nullptr;
std::vector<std::string> StoryScriptsTest::names;
std::optional<Configuration> StoryScriptsTest::configuration;
Figures StoryScriptsTest::figures;

TEST_F(StoryScriptsTest, EveryScriptParsesInEveryLanguage) {
    EXPECT_GE(names.size(), 3u) << "the English stories under " << (Resources::Root() / "Story" / "en");
    for (const std::string& language : kLanguages) {
        // The game loads Story/<its language>/<name>: a script missing in one language, or kept
        // in one language only, breaks that language's story level.
        std::set<std::string> files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(Resources::Root() / "Story" / language, error))
            files.insert(entry.path().filename().string());
        for (const std::string& name : names) {
            EXPECT_TRUE(files.erase(name + ".xml")) << language << " has no " << name;
            for (const std::string& problem : Get(language, name).problems)
                ADD_FAILURE() << language << "/" << name << ": " << problem;
        }
        for (const std::string& extra : files) ADD_FAILURE() << language << " has " << extra << ", which English has not";
    }
}

TEST_F(StoryScriptsTest, EveryLanguageHasTheStructureOfEnglish) {
    for (const std::string& name : names) {
        const std::vector<std::string> english = Shape(Get("en", name));
        for (const std::string& language : kLanguages) {
            const std::vector<std::string> shape = Shape(Get(language, name));
            const auto [mine, theirs] = std::mismatch(shape.begin(), shape.end(), english.begin(), english.end());
            if (mine == shape.end() && theirs == english.end()) continue;
            ADD_FAILURE() << language << "/" << name << " differs from English first at\n  " << language << ": "
                          << (mine == shape.end() ? "(end)" : *mine) << "\n  en: " << (theirs == english.end() ? "(end)" : *theirs);
        }
    }
}

TEST_F(StoryScriptsTest, TextsKeepTheMarkupOfEnglish) {
    for (const std::string& name : names) {
        const std::vector<Text> english = AllTexts(Get("en", name));
        for (const std::string& language : kLanguages) {
            const std::vector<Text> texts = AllTexts(Get(language, name));
            if (texts.size() != english.size()) continue;  // the structure test tells
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ(MarkupOf(texts[i].text), MarkupOf(english[i].text))
                    << language << " " << texts[i].where << ": \"" << texts[i].text << "\"";
        }
    }
}

TEST_F(StoryScriptsTest, TextsFitTheirPlaceOnAPhoneScreen) {
    for (const std::string& language : kLanguages)
        for (const std::string& name : names)
            for (const Text& text : AllTexts(Get(language, name))) {
                const std::string at = language + " " + text.where + ": \"" + text.text + "\"";
                EXPECT_TRUE(engine::IsValidUtf8(text.text)) << at;
                EXPECT_FALSE(engine::Trim(text.text).empty()) << at;
                EXPECT_EQ(engine::Trim(text.text), text.text) << at << " has blanks at an end";
                switch (text.kind) {
                case Text::kLine:
                    EXPECT_LE(VisibleLength(text.text), kMaxLineLength) << at;
                    break;
                case Text::kAnswer:
                    // Answer buttons show their text as written, without the player's name.
                    EXPECT_LE(VisibleLength(text.text), kMaxAnswerLength) << at;
                    EXPECT_FALSE(engine::Contains(text.text, "****")) << at;
                    break;
                case Text::kName:
                    // Name tags are not filled in either, and a comma would split the list.
                    EXPECT_LE(VisibleLength(text.text), kMaxDisplayNameLength) << at;
                    EXPECT_FALSE(engine::Contains(text.text, "****")) << at;
                    break;
                }
            }
}

TEST_F(StoryScriptsTest, CyrillicLanguagesAreWrittenInCyrillic) {
    for (const std::string& language : kCyrillicLanguages)
        for (const std::string& name : names)
            for (const Text& text : AllTexts(Get(language, name))) {
                // Names are written in Cyrillic too, so no Latin letter belongs in these texts.
                for (const std::string& word : LatinWords(text.text))
                    ADD_FAILURE() << language << " " << text.where << " keeps the Latin word \"" << word << "\"";
                const std::u32string decoded = engine::DecodeUtf8(text.text);
                EXPECT_TRUE(std::any_of(decoded.begin(), decoded.end(), IsCyrillic)) << language << " " << text.where;
            }
}

TEST_F(StoryScriptsTest, NoEnglishIsLeftInTranslations) {
    auto lowerWords = [](const std::string& text) {
        std::vector<std::string> words;
        for (const std::string& word : LatinWords(text))
            if (!kProperNames.count(word) && engine::CodePointCount(word) >= 3) words.push_back(engine::LowerCase(word, "en"));
        return words;
    };
    for (const std::string& name : names) {
        const std::vector<Text> english = AllTexts(Get("en", name));
        for (const std::string& language : kLanguages) {
            if (language == "en") continue;
            const std::vector<Text> texts = AllTexts(Get(language, name));
            if (texts.size() != english.size()) continue;  // the structure test tells
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::string at = language + " " + texts[i].where + ": \"" + texts[i].text + "\"";
                const std::vector<std::string> words = lowerWords(texts[i].text);
                // Only a name may stay as it is ("Theo"); anything else was never translated.
                if (texts[i].text == english[i].text) {
                    EXPECT_TRUE(words.empty()) << at << " is the English text";
                    continue;
                }
                // A half-translated text keeps most of the English words of the same line.
                const std::vector<std::string> englishWords = lowerWords(english[i].text);
                const std::set<std::string> englishSet(englishWords.begin(), englishWords.end());
                const std::size_t shared = static_cast<std::size_t>(
                    std::count_if(words.begin(), words.end(), [&](const std::string& w) { return englishSet.count(w) > 0; }));
                EXPECT_FALSE(shared >= 2 && shared * 2 > words.size()) << at << " keeps " << shared << " of its "
                                                                       << words.size() << " words from English";
            }
        }
    }
}

TEST_F(StoryScriptsTest, EveryActorAndEmotionIsAListedFigure) {
    for (const std::string& problem : figures.problems) ADD_FAILURE() << problem;
    std::map<std::string, std::set<std::string>> used;
    used["Me"];  // the player's figure steps in at a narrator's choice
    for (const std::string& language : kLanguages)
        for (const std::string& name : names) {
            const Script& script = Get(language, name);
            const std::set<std::string> keys(script.keys.begin(), script.keys.end());
            for (const Placed& placed : AllLines(script)) {
                const Line& line = *placed.line;
                const std::string at = language + " " + placed.where + " (" + line.actor + ")";
                used[line.actor].insert(line.emotion);
                const auto listed = figures.emotions.find(line.actor);
                if (listed == figures.emotions.end()) {
                    ADD_FAILURE() << at << ": no figure Characters/" << line.actor << "/Character is listed in docs/stories.md";
                    continue;
                }
                EXPECT_TRUE(listed->second.count(line.emotion)) << at << ": the emotion " << line.emotion << " is not listed";
                // The name tag is the display name of the actor up to its first "_".
                EXPECT_TRUE(keys.count(Before(line.actor, '_'))) << at << ": no key in characters_en";
            }
        }
    // A listed figure or emotion that no script uses would be drawn for nothing.
    for (const auto& [actor, emotions] : figures.emotions) {
        EXPECT_TRUE(used.count(actor)) << "docs/stories.md lists " << actor << ", which no script uses";
        for (const std::string& emotion : emotions)
            EXPECT_TRUE(used[actor].count(emotion)) << "docs/stories.md lists " << actor << " " << emotion
                                                    << ", which no script uses";
    }
    EXPECT_TRUE(figures.emotions.count("Me")) << "the player's own figure is not listed";
}

TEST_F(StoryScriptsTest, ListedFiguresExist) {
    for (const auto& [actor, emotions] : figures.emotions)
        EXPECT_TRUE(Resources::Exists("Characters/" + actor + "/Character")) << actor;
}

TEST_F(StoryScriptsTest, ListedFiguresHoldWhatTheStoryPlayerReaches) {
    for (const auto& [actor, emotions] : figures.emotions)
        for (const std::string& problem : CheckFigure(actor, emotions)) ADD_FAILURE() << actor << ": " << problem;
}

TEST_F(StoryScriptsTest, EveryActionIsOneThePlayerKnows) {
    std::set<std::string> actionNames, parameters, figuresPicked;
    for (const std::string& name : names)
        for (const Placed& placed : AllLines(Get("en", name)))
            for (const std::string& text : ActionsOf(*placed.line)) {
                const Action action = ParseAction(text);
                actionNames.insert(action.name);
                parameters.insert(action.parameter);
                // A misspelt action does nothing at all, silently: every one must have an effect
                // by name, by parameter, or by the figure it picks.
                const bool picksFigure = placed.line->actor != placed.line->actorWritten;
                if (picksFigure) figuresPicked.insert(placed.line->actor.substr(placed.line->actorWritten.size()));
                EXPECT_TRUE(kActionNames.count(action.name) || kActionParameters.count(action.parameter) || picksFigure)
                    << placed.where << ": the action \"" << text << "\" does nothing";
                if (kConditionActions.count(action.name)) {
                    EXPECT_FALSE(action.parameter.empty()) << placed.where << ": \"" << text << "\" names no condition";
                }
                if (action.name == "NextScene") {
                    EXPECT_FALSE(action.parameter.empty()) << placed.where << ": \"" << text << "\" names no scene";
                }
            }
    // The stories show every kind of line the player can stage.
    for (const std::string& name : kActionNames) EXPECT_TRUE(actionNames.count(name)) << "no line uses " << name;
    for (const std::string& parameter : kActionParameters) EXPECT_TRUE(parameters.count(parameter)) << "no line uses _" << parameter;
    for (const char* suffix : {"_SMS", "_Phone"}) EXPECT_TRUE(figuresPicked.count(suffix)) << "no " << suffix << " line";
}

TEST_F(StoryScriptsTest, EveryConditionTestedIsSetAndEverySetOneTested) {
    std::set<std::string> set, tested;
    for (const std::string& name : names) {
        for (const Item& item : Get("en", name).items)
            if (item.condition) tested.insert(*item.condition);
        for (const Placed& placed : AllLines(Get("en", name)))
            for (const std::string& text : ActionsOf(*placed.line)) {
                const Action action = ParseAction(text);
                if (action.name == "Condition" || action.name == "SetCondition") set.insert(action.parameter);
            }
    }
    for (const std::string& condition : tested) EXPECT_TRUE(set.count(condition)) << condition << " is tested but never set";
    for (const std::string& condition : set) EXPECT_TRUE(tested.count(condition)) << condition << " is set but never tested";
}

TEST_F(StoryScriptsTest, EveryPathPlaysToTheEndWhateverConditionsWereSaved) {
    // Saved conditions come from earlier stories, in whatever order a player reached them, so
    // each script must end on every path from every mix of the conditions the stories use.
    std::set<std::string> all;
    for (const std::string& name : names)
        for (const Item& item : Get("en", name).items)
            if (item.condition) all.insert(*item.condition);
    const std::vector<std::string> conditions(all.begin(), all.end());
    ASSERT_LT(conditions.size(), 16u) << "too many conditions to try every mix";
    for (const std::string& name : names) {
        const Script& script = Get("en", name);
        if (!script.problems.empty()) continue;  // the parse test tells
        std::set<std::string> problems;
        std::size_t paths = 0, pathsWithScene = 0;
        Player player(script, Branches{}, [&](const Outcome& outcome) {
            ++paths;
            pathsWithScene += outcome.nextStoryXml.empty() ? 0 : 1;
        }, [&](const std::string& problem) { problems.insert(problem); });
        for (std::size_t mix = 0; mix < (std::size_t{1} << conditions.size()); ++mix) {
            Outcome start;
            for (std::size_t c = 0; c < conditions.size(); ++c)
                if (mix & (std::size_t{1} << c)) start.conditions.insert(conditions[c]);
            player.Play(start);
        }
        for (const std::string& problem : problems) ADD_FAILURE() << name << ": " << problem;
        EXPECT_GT(paths, 0u) << name;
    }
}

TEST_F(StoryScriptsTest, TheGamePlaysEveryStoryOfTheConfigurationOnEveryPath) {
    if (!configuration) GTEST_SKIP() << "no configuration WorldLevelStarsPoints";
    const Configuration& c = *configuration;
    ASSERT_FALSE(c.stories.empty()) << "the configuration has no story level";

    // Every script a level names exists in every language, and every script is some level's.
    std::set<std::string> named;
    for (const StoryLevel& level : c.stories)
        for (const std::string& script : engine::Split(level.scripts, '!')) {
            named.insert(Before(script, '.'));
            for (const std::string& language : kLanguages)
                EXPECT_TRUE(Resources::Exists("Story/" + language + "/" + Before(script, '.')))
                    << "world " << level.world << " level " << level.level << " plays " << script << ", missing in " << language;
        }
    for (const std::string& name : names) EXPECT_TRUE(named.count(name)) << name << " is played by no level";

    // The whole run of stories, in level order, on every path through every choice: the state
    // the results sequence keeps between them is the conditions and the branch decisions.
    struct Run {
        std::set<std::string> conditions;
        std::vector<std::string> storyLocations, choiceXmlNames;
    };
    std::map<std::string, std::set<std::pair<std::size_t, bool>>> seen;  // per script
    std::set<std::string> problems;
    std::size_t runs = 0;
    std::function<void(std::size_t, const Run&)> playFrom = [&](std::size_t story, const Run& run) {
        if (story == c.stories.size()) {
            ++runs;
            return;
        }
        const StoryLevel& level = c.stories[story];
        const std::string at = "world " + std::to_string(level.world) + " level " + std::to_string(level.level);
        std::string script = level.scripts;
        if (level.IsBranchPoint()) {
            // The level plays the script and location decided last; a story before it must
            // have decided, with a script and a location of this very branch point.
            if (run.choiceXmlNames.empty()) {
                problems.insert(at + ": the branch point is reached with no branch chosen");
                return;
            }
            script = run.choiceXmlNames.back();
            const std::vector<std::string> parts = engine::Split(level.scripts, '!');
            const std::vector<std::string> places = engine::Split(level.locationField, '!');
            const std::size_t k = static_cast<std::size_t>(std::find(parts.begin(), parts.end(), script) - parts.begin());
            if (k >= parts.size() || k >= places.size() || places[k] != run.storyLocations.back()) {
                problems.insert(at + ": the branch chose " + script + " at location " + run.storyLocations.back() +
                                ", which this branch point does not hold");
                return;
            }
        }
        const std::string name = Before(script, '.');
        if (!scripts->at("en").count(name)) {
            problems.insert(at + ": no script " + name);
            return;
        }
        Outcome start;
        start.conditions = run.conditions;
        Player player(Get("en", name), Branches{&c, run.storyLocations.size()}, [&](const Outcome& outcome) {
            for (const auto& item : outcome.itemsSeen) seen[name].insert(item);
            Run next = run;
            next.conditions = outcome.conditions;
            if (!outcome.nextStoryLocation.empty()) {
                next.storyLocations.push_back(outcome.nextStoryLocation);
                next.choiceXmlNames.push_back(outcome.nextStoryXml);
            }
            playFrom(story + 1, next);
        }, [&](const std::string& problem) { problems.insert(at + " " + name + ": " + problem); });
        player.Play(start);
    };
    playFrom(0, Run{});
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    EXPECT_GT(runs, 0u);

    // A conditional item that no run plays is dead text; one that every run plays needs no
    // condition. Either is a slip in the conditions.
    for (const std::string& name : names) {
        const Script& script = Get("en", name);
        for (std::size_t i = 0; i < script.items.size(); ++i) {
            if (!script.items[i].condition) continue;
            EXPECT_TRUE(seen[name].count({i, true})) << name << " item " << i << " (if " << *script.items[i].condition
                                                     << ") plays in no run of the game";
            EXPECT_TRUE(seen[name].count({i, false})) << name << " item " << i << " (if " << *script.items[i].condition
                                                      << ") plays in every run of the game";
        }
    }
}

}  // namespace
