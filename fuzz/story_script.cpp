// A story script as a downloaded bundle or the game's own folder gives it: read and checked, then
// walked as the story player walks it (the next playable item, the figures, emotions, names and
// every action of every line run against an outcome).
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/story/StoryScript.h"

namespace {

void Walk(const game::story::Script& script, const std::vector<game::story::Line>& lines,
          game::story::Outcome& outcome, const game::story::Branches& branches) {
    for (const game::story::Line& line : lines) {
        (void)game::story::ActorWithSuffix(line.actorWritten, line.action);
        (void)game::story::EmotionState(line.emotion);
        (void)game::story::DisplayName(script, line.actor);
        for (const std::string& action : game::story::ActionsOf(line.action)) {
            (void)game::story::ParseAction(action);
            (void)game::story::RunAction(action, outcome, branches);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const game::story::ParsedScript parsed = game::story::ParseScript(fuzz::Text(data, size));
    if (!parsed.script) return 0;
    const game::story::Script& script = *parsed.script;
    // Branch lists shaped as the configuration gives them, so that a "NextScene" has lists to read.
    const std::vector<std::vector<std::string>> xmls = {{"scene_0001", "scene_0002", "scene_0003"}, {"", "", ""}};
    const std::vector<std::string> locations = {"Level1", "Level2"};
    const game::story::Branches branches{&xmls, &locations, 1};
    game::story::Outcome outcome;
    // The player steps forward only, and only onto items that exist: anything else is a finding.
    std::size_t index = 0;
    std::vector<std::string> skipped;
    while (auto next = game::story::NextPlayableItem(script, index, outcome.conditions, &skipped)) {
        if (*next < index || *next >= script.items.size()) __builtin_trap();
        const game::story::Item& item = script.items[*next];
        Walk(script, item.lines, outcome, branches);
        Walk(script, {item.question}, outcome, branches);
        for (const auto& response : item.responses) Walk(script, response, outcome, branches);
        index = *next + 1;
    }
    return 0;
}
