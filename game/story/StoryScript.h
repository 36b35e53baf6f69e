#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::story {

// One line as the player stages it: the actor after the suffix an action gives it, the emotion
// as an animation state name, the text as written (the player's name and the tags are handled
// when it is typed), and the action text as written.
struct Line {
    std::string actor;
    std::string emotion;
    std::string text;
    std::string action;
    std::string actorWritten;  // the actor attribute before the suffix rule
};

struct Answer {
    int idResponse = 0;
    std::string text;
    int price = 0;
};

enum class ItemKind { Lines, Choices, Background, Unplayable };

// One top-level story item. A line item has `lines`; a choice item its question, answers and one
// line list per response (empty for a response that goes straight on).
struct Item {
    std::string type;
    ItemKind kind = ItemKind::Unplayable;
    std::optional<std::string> condition;
    std::vector<Line> lines;
    Line question;
    std::vector<Answer> answers;
    std::vector<std::vector<Line>> responses;
};

struct Script {
    std::vector<std::string> keys;                    // characters_en, before each "#"
    std::map<std::string, std::string> names;         // key to display name
    std::vector<Item> items;
};

// A script read and checked, or the reasons it was refused. The game plays only scripts that
// were read whole: a script it cannot trust would strand the player mid-story.
struct ParsedScript {
    std::optional<Script> script;
    std::vector<std::string> problems;
};

ParsedScript ParseScript(std::string_view xmlText);

// First character upper case, the rest lower case: happy and HAPPY both name the state Happy.
std::string EmotionState(std::string_view emotion);
// The figure an action switches a line to: "_SMS", "_Phone", "_Clock" or "_Calendar" by the first
// of those words (any case) the action holds; a line without an action keeps its actor.
std::string ActorWithSuffix(const std::string& actor, const std::optional<std::string>& action);
// The queued parts of an action text: none for a text under two characters.
std::vector<std::string> ActionsOf(const std::string& actionText);

struct Action {
    std::string name;
    std::string parameter;
};
Action ParseAction(std::string_view action);

// The script name a "NextScene" parameter stands for: its non-letters padded to four digits.
std::string NextSceneScript(std::string parameter);

// The blackboard's branch lists that "NextScene" reads.
struct Branches {
    const std::vector<std::vector<std::string>>* storyLevelXmls = nullptr;
    const std::vector<std::string>* possibleStoryLocationsFromXml = nullptr;
    std::size_t decided = 0;  // entries in storyLocations
};

// The location "NextScene" picks for a script, or none when no branch point lists it or the
// lists do not agree with each other.
std::optional<std::string> BranchLocation(const std::string& script, const Branches& branches);

// What a story's actions change and the story hands on at its end.
struct Outcome {
    std::vector<std::string> conditions;
    std::string nextStoryXml;
    std::string nextStoryLocation;
};

// What one action does to the line being shown.
struct ActionEffect {
    std::optional<bool> thinking;   // set when the action switches the thought cloud
    bool chat = false;              // "SmsMe": the item goes on as a chat
    bool keepsPause = false;        // "Bell": the pause after the action keeps its length
    bool logsSetCondition = false;
};

ActionEffect RunAction(std::string_view action, Outcome& outcome, const Branches& branches);

bool HasCondition(const std::vector<std::string>& conditions, const std::string& name);

// The next item the story plays from `index` on: items whose condition is not met are passed,
// one "Background" marker is stepped over (the item after it plays without its test), and an
// item that cannot be played is passed with a note in `skipped`. None when the script has run out:
// the story then ends.
std::optional<std::size_t> NextPlayableItem(const Script& script, std::size_t index,
                                            const std::vector<std::string>& conditions,
                                            std::vector<std::string>* skipped = nullptr);

// The display name of an actor: the name under its text up to the first "_".
std::string DisplayName(const Script& script, const std::string& actor);

// Kinds of actor, tested in this order.
bool IsMiddleActor(std::string_view actor);  // "Narator", "Note" or "SMS": the middle place
bool IsNarratorLike(std::string_view actor); // "Narator" or "Note"
bool IsChatActor(std::string_view actor);    // "SMS", not a narrator
bool IsEmptyActor(std::string_view actor);   // "Empty", neither of the above

}  // namespace game::story
