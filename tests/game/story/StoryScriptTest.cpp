// The story script as the player reads it: what a line becomes, which item plays next, what an
// action does, and which scripts are refused before they can strand a player mid-story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/StoryManager.h"
#include "game/story/StoryScript.h"

namespace {

namespace story = game::story;

// A script of the given items, with the cast K1, K2 and Theo.
std::string ScriptOf(const std::string& items, const std::string& keys = "K1#note,K2,Theo",
                     const std::string& names = "N1,N2,Theo T.,N4") {
    // Keys and names travel as two comma-separated lists matched by position. The defaults hold
    // three keys against four names, so each test that keeps them also carries a surplus
    // translation.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><xml><characters_en>" + keys + "</characters_en><characters_Translation>" +
           names + "</characters_Translation>" + items + "</xml>";
}

// For scripts meant to be valid. Every reported problem becomes a test failure with its own text,
// and a refused script comes back as an empty one, so the caller's own size checks stop it before
// it indexes items.
story::Script Parsed(const std::string& text) {
    story::ParsedScript parsed = story::ParseScript(text);
    for (const std::string& problem : parsed.problems) ADD_FAILURE() << problem;
    return parsed.script.value_or(story::Script{});
}

TEST(StoryScriptTest, ReadsNamesLinesAndChoicesAsThePlayerStagesThem) {
    const story::Script script = Parsed(ScriptOf(
        "<storyItem type=\"StoryLine\">"
        "  <line actor=\"K1\" emotion=\"sAD\">One &amp; &lt;b&gt;two&lt;/b&gt;</line>"
        "  <line actor=\"Empty1\" emotion=\"Happy\">dropped</line>"
        "  <line actor=\"K2\" emotion=\"s\" action=\"SmsMe\">Hi ****</line>"
        "</storyItem>"
        "<storyItem type=\"Choices\"><question actor=\"EmptyAsker\" emotion=\"Default\">Which?</question>"
        "  <answer idResponse=\"1\">B</answer><answer idResponse=\"0\" price=\"5\">A</answer>"
        "  <storyItem><lines><line actor=\"Theo\" emotion=\"Happy\">a</line></lines></storyItem>"
        "  <storyItem/>"
        "</storyItem>"));
    // Keys are taken before their "#"; translations beyond the keys are ignored.
    EXPECT_EQ(script.keys, (std::vector<std::string>{"K1", "K2", "Theo"}));
    EXPECT_EQ(script.names.at("K1"), "N1");
    EXPECT_EQ(script.names.at("K2"), "N2");
    ASSERT_EQ(script.items.size(), 2u);
    const story::Item& lines = script.items[0];
    ASSERT_EQ(lines.lines.size(), 2u) << "the Empty line is dropped";
    EXPECT_EQ(lines.lines[0].emotion, "Sad");
    EXPECT_EQ(lines.lines[0].text, "One & <b>two</b>");
    // The SmsMe action puts the _SMS suffix on the actor, while the action itself stays on the
    // line as written.
    EXPECT_EQ(lines.lines[1].actor, "K2_SMS");
    EXPECT_EQ(lines.lines[1].emotion, "S");
    EXPECT_EQ(lines.lines[1].action, "SmsMe");
    const story::Item& choice = script.items[1];
    EXPECT_EQ(choice.kind, story::ItemKind::Choices);
    EXPECT_EQ(choice.question.actor, "EmptyAsker") << "a question is never dropped";
    ASSERT_EQ(choice.answers.size(), 2u);
    // Answers keep the order they were written in, not the order of their idResponse. Each
    // idResponse counts from 0 into the responses: B with 1 leads to the second, which is empty,
    // and A with 0 to the first, which holds Theo's line.
    EXPECT_EQ(choice.answers[0].idResponse, 1);
    EXPECT_EQ(choice.answers[0].price, 0);
    EXPECT_EQ(choice.answers[1].price, 5);
    ASSERT_EQ(choice.responses.size(), 2u);
    EXPECT_EQ(choice.responses[0].size(), 1u);
    EXPECT_TRUE(choice.responses[1].empty()) << "a response without children goes straight on";
    // The suffix is taken off before the name is looked up, so K2_SMS shares the name of K2. An
    // actor outside the cast gives an empty string rather than an error.
    EXPECT_EQ(story::DisplayName(script, "K2_SMS"), "N2");
    EXPECT_EQ(story::DisplayName(script, "Nobody"), "");
}

TEST(StoryScriptTest, SuffixesAndEmotions) {
    struct Case {
        const char* actor;
        std::optional<std::string> action;
        const char* figure;
    };
    // The suffix is found inside the action and whatever its case, as x_CALENDAR shows. Where two
    // match, as in Phone#sms, the SMS one wins; an action such as Thinking adds nothing.
    const Case cases[] = {
        {"K", "SmsMe", "K_SMS"},          {"K", "Phone_Bell", "K_Phone"},   {"K", "Phone#sms", "K_SMS"},
        {"N", "Clock", "N_Clock"},        {"N", "x_CALENDAR", "N_Calendar"}, {"K", "Thinking", "K"},
        {"K", std::nullopt, "K"},         {"K", "", "K"},
    };
    for (const Case& c : cases) EXPECT_EQ(story::ActorWithSuffix(c.actor, c.action), c.figure) << c.actor << " " << c.action.value_or("(none)");
    // The first letter goes to upper case and the rest to lower, accents included: éTONNÉ must
    // become Étonné, which casing byte by byte as ASCII would miss.
    const std::pair<const char*, const char*> emotions[] = {{"happy", "Happy"}, {"HAPPY", "Happy"}, {"sAD", "Sad"},
                                                            {"s", "S"},         {"éTONNÉ", "Étonné"}};
    for (const auto& [written, state] : emotions) EXPECT_EQ(story::EmotionState(written), state) << written;
}

TEST(StoryScriptTest, MalformedScriptsAreRefusedWithTheirReason) {
    const std::string line = "<storyItem type=\"StoryLine\"><line actor=\"K1\" emotion=\"Happy\">x</line></storyItem>";
    // Builds a choice with exactly one response, so 0 is the only idResponse in range and 1 is
    // already one past the end.
    auto choice = [](const std::string& answer) {
        return "<storyItem type=\"Choices\"><q actor=\"K1\" emotion=\"Happy\">?</q>" + answer +
               "<storyItem><l><line actor=\"K1\" emotion=\"Happy\">a</line></l></storyItem></storyItem>";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Two of these mark the edge of something accepted elsewhere: more names than keys are fine
    // but fewer are not, and Empty lines may be dropped until that leaves the item with no line.
    const Case cases[] = {
        {"no names", "<xml>" + line + "</xml>", "characters_en"},
        {"an item without type", ScriptOf("<storyItem><line actor=\"K1\" emotion=\"Happy\">x</line></storyItem>"), "no type"},
        {"a line without actor", ScriptOf("<storyItem type=\"Narator\"><line emotion=\"Happy\">x</line></storyItem>"), "actor"},
        {"an empty emotion", ScriptOf("<storyItem type=\"Narator\"><line actor=\"K1\" emotion=\"\">x</line></storyItem>"), "emotion"},
        {"only Empty lines", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Empty\" emotion=\"A\">x</line></storyItem>"), "no line"},
        {"a repeated key", ScriptOf(line, "K1,K2,K1", "a,b,c"), "repeated"},
        {"fewer names than keys", ScriptOf(line, "K1,K2,K3", "a,b"), "2 names for 3 keys"},
        {"an idResponse that is no number", ScriptOf(choice("<answer idResponse=\"one\">A</answer>")), "idResponse"},
        {"no idResponse", ScriptOf(choice("<answer>A</answer>")), "idResponse"},
        {"a price that is no number", ScriptOf(choice("<answer idResponse=\"0\" price=\"1.5\">A</answer>")), "price"},
        {"an idResponse past the responses", ScriptOf(choice("<answer idResponse=\"1\">A</answer>")), "points at response 1"},
        {"a choice without question", ScriptOf("<storyItem type=\"Choices\"><answer idResponse=\"0\">A</answer><storyItem/></storyItem>"),
         "question"},
        {"not XML", "<xml><storyItem></xml>", "does not parse"},
    };
    for (const Case& c : cases) {
        const story::ParsedScript parsed = story::ParseScript(c.text);
        // Refusal is total: one fault leaves no script at all, not a script without the faulty
        // item.
        EXPECT_FALSE(parsed.script) << c.what;
        bool named = false;
        // A fault may raise several problems, so it is enough that one of them carries the reason.
        for (const std::string& problem : parsed.problems) named = named || problem.find(c.reason) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": no problem names \"" << c.reason << "\"";
    }
}

TEST(StoryScriptTest, TheNextItemPastConditionsAndMarkers) {
    auto item = [](const char* type, const char* condition = nullptr) {
        std::string text = std::string("<storyItem type=\"") + type + "\"";
        if (condition) text += std::string(" condition=\"") + condition + "\"";
        return text + "><line actor=\"K1\" emotion=\"Happy\">x</line></storyItem>";
    };
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::size_t from;
        std::vector<std::string> conditions;
        std::optional<std::size_t> plays;
        // Counts items passed over for their type. An item passed over because its condition is
        // not held does not count.
        std::size_t skipped;
    };
    // In the first case the search starts at item 1, whose X is not held, and stops at item 2,
    // whose Y is. In the marker case item 0 is a Background, and item 1 plays although its X is
    // not held. With two markers in a row the second is passed and counted, which gives item 2 and
    // one skip.
    const Case cases[] = {
        {"a met condition", {item("Narator"), item("Narator", "X"), item("Narator", "Y"), item("Narator")}, 1, {"Y"}, 2, 0},
        {"none met", {item("Narator"), item("Narator", "X"), item("Narator", "Y"), item("Narator")}, 1, {}, 3, 0},
        {"the item after a marker plays untested", {item("Background"), item("Narator", "X"), item("Narator")}, 0, {}, 1, 0},
        {"conditions run out", {item("Narator"), item("Narator", "X")}, 1, {}, std::nullopt, 0},
        {"a marker last", {item("Narator"), item("Background")}, 1, {}, std::nullopt, 0},
        {"from past the end", {item("Narator")}, 1, {}, std::nullopt, 0},
        {"an unknown type is passed", {item("Narator"), item("Video"), item("Narator")}, 1, {}, 2, 1},
        {"a second marker is passed", {item("Background"), item("Background"), item("StoryLine")}, 0, {}, 2, 1},
        {"a choice plays", {"<storyItem type=\"ChoicesHairClothes\"><q actor=\"K1\" emotion=\"A\">?</q>"
                            "<answer idResponse=\"0\">a</answer><storyItem/></storyItem>"}, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::string items;
        for (const std::string& i : c.items) items += i;
        // Parsed fails on any problem, so this also shows that an unknown type such as Video gets
        // through parsing and is passed over only when the next item is chosen.
        const story::Script script = Parsed(ScriptOf(items));
        std::vector<std::string> skipped;
        EXPECT_EQ(story::NextPlayableItem(script, c.from, c.conditions, &skipped), c.plays) << c.what;
        EXPECT_EQ(skipped.size(), c.skipped) << c.what;
    }
}

TEST(StoryScriptTest, ActionTextsAndTheirParts) {
    // A text of a single character yields no action, while a trailing # yields an empty last one,
    // so whoever runs the parts has to expect an empty text among them.
    const std::pair<const char*, std::vector<std::string>> texts[] = {
        {"", {}}, {"B", {}}, {"Bell", {"Bell"}}, {"SelfCloud_x#Bell", {"SelfCloud_x", "Bell"}}, {"Bell#", {"Bell", ""}}};
    for (const auto& [text, parts] : texts) EXPECT_EQ(story::ActionsOf(text), parts) << text;
    const story::Action step = story::ParseAction("Step_x_y");
    EXPECT_EQ(step.name, "Step");
    EXPECT_EQ(step.parameter, "x");
    EXPECT_EQ(story::ParseAction("Bell").parameter, "");
    // Leading digits are padded to four and the rest is appended: 12b gives 0012b, and ab, with no
    // digits, gives 0000ab. Five digits are kept whole.
    const std::pair<const char*, const char*> scenes[] = {{"7", "scene_0007.xml"},     {"12", "scene_0012.xml"},
                                                          {"12b", "scene_0012b.xml"},  {"1234", "scene_1234.xml"},
                                                          {"12345", "scene_12345.xml"}, {"", "scene_0000.xml"},
                                                          {"ab", "scene_0000ab.xml"}};
    for (const auto& [parameter, script] : scenes) EXPECT_EQ(story::NextSceneScript(parameter), script) << parameter;
}

TEST(StoryScriptTest, ActionsOnTheStoryState) {
    const std::vector<std::vector<std::string>> levels = {{"scene_0001.xml", "scene_0005.xml!scene_0006.xml"}};
    const std::vector<std::string> locations = {"4!5", "8!9"};
    // The 1 counts the branch points already decided, so the next one pairs with the second entry
    // of the locations, "8!9". NextScene_6 matches the second alternative of the level's entry and
    // so takes the second location there, 9.
    const story::Branches oneDecided{&levels, &locations, 1};
    struct Case {
        const char* what;
        std::vector<std::string> actions;
        std::vector<std::string> conditions;
        std::string xml, location;
        std::optional<bool> thinking;
        bool keepsPause;
    };
    const Case cases[] = {
        {"Condition twice adds once", {"Condition_A", "Condition_A"}, {"A"}, "", "", std::nullopt, false},
        {"SetCondition adds", {"SetCondition_A"}, {"A"}, "", "", std::nullopt, false},
        {"clearing an absent one", {"ClearCondition_A"}, {}, "", "", std::nullopt, false},
        {"set and cleared", {"Condition_A", "Condition_B", "ClearCondition_A"}, {"B"}, "", "", std::nullopt, false},
        {"no parameter adds the empty name", {"Condition"}, {""}, "", "", std::nullopt, false},
        {"the branch picked", {"NextScene_6"}, {}, "scene_0006.xml", "9", std::nullopt, false},
        {"an unknown branch clears the pick", {"NextScene_6", "NextScene_7"}, {}, "", "", std::nullopt, false},
        {"a thought", {"Thinking"}, {}, "", "", true, false},
        {"a self cloud", {"X_SelfCloud"}, {}, "", "", true, false},
        {"back to the bubble", {"Thinking", "X_SelfCloudStop"}, {}, "", "", false, false},
        {"a bell keeps the pause", {"SoundOn_Bell"}, {}, "", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        story::Outcome outcome;
        std::optional<bool> thinking;
        bool keepsPause = false;
        for (const std::string& action : c.actions) {
            const story::ActionEffect effect = story::RunAction(action, outcome, oneDecided);
            // An action may leave this unset, so the last one that sets it counts. keepsPause, by
            // contrast, is whatever the last action returned.
            if (effect.thinking) thinking = effect.thinking;
            keepsPause = effect.keepsPause;
        }
        EXPECT_EQ(outcome.conditions, c.conditions) << c.what;
        EXPECT_EQ(outcome.nextStoryXml, c.xml) << c.what;
        EXPECT_EQ(outcome.nextStoryLocation, c.location) << c.what;
        EXPECT_EQ(thinking, c.thinking) << c.what;
        EXPECT_EQ(keepsPause, c.keepsPause) << c.what;
    }
    // Lists that disagree (no undecided branch point left) pick nothing rather than guess.
    story::Outcome outcome;
    // Scene 5 is a valid alternative of the level's entry. With a count of 2 the locations have no
    // third entry to pair it with, so neither field is set.
    story::RunAction("NextScene_5", outcome, story::Branches{&levels, &locations, 2});
    EXPECT_EQ(outcome.nextStoryXml, "");
    EXPECT_EQ(outcome.nextStoryLocation, "");
    EXPECT_TRUE(story::RunAction("SmsMe", outcome, oneDecided).chat);
}

TEST(StoryScriptTest, TheScriptALevelPlays) {
    using game::StoryManager;
    // A name without ! is a fixed script and plays whatever the list holds.
    EXPECT_EQ(StoryManager::ScriptNameFor("scene_0001.xml", {"scene_0009.xml"}), "scene_0001.xml");
    // At a branch point the alternative found in the list wins; an entry that is not among the
    // alternatives, such as scene_0001.xml, has no effect.
    EXPECT_EQ(StoryManager::ScriptNameFor("scene_0002.xml!scene_0003.xml", {"scene_0001.xml", "scene_0003.xml"}),
              "scene_0003.xml");
    // Undecided, the branch point plays its first story rather than none.
    EXPECT_EQ(StoryManager::ScriptNameFor("scene_0002.xml!scene_0003.xml", {}), "scene_0002.xml");
}

}  // namespace
