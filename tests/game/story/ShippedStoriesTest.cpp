// Every built-in story in every language, played by taps and held answers from the map's order
// of story levels to each one's results, with the choices of one story deciding the branch the
// next plays. Across the languages every answer of every choice is taken at least once.
#include "tests/game/story/StoryFixture.h"

#include <set>

#include "engine/text/Strings.h"

namespace story_tests {
namespace {

const std::vector<std::string> kLanguages = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                             "pt", "ru", "sr", "es", "sv", "tr", "uk"};

class ShippedStoriesTest : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        engine::Resources::SetRoot(fs::path(SEEKSCAPE_SOURCE_DIR) / "assets");
    }

    void Configure() override {
        StoryFixture::Configure();
        // The stories as the configuration orders them, in one world.
        GV::state.levels.levelTypes = {{10, 10, 10, 10}};
        GV::state.levels.levelFlipes = {{0, 0, 0, 0}};
        GV::state.levels.levelLocations = {{3, 5, 0, 7}};
        GV::state.levels.levelPoints = {{0, 0, 0, 0}};
        GV::state.levels.levelStars = {{0, -1, -1, -1}};
        GV::state.levels.levelStarsDifficulty = {{0, 0, 0, 0}};
        GV::state.levels.storyLevelXmls = {{"scene_0001.xml", "scene_0002.xml", "scene_0003.xml!scene_0004.xml", "scene_0005.xml"}};
        GV::state.story.possibleStoryLocationsFromXml = {"5!6"};
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0,0");
    }

    // Plays the story on stage to its end by taps, taking answer (turn + k) of the k-th choice.
    // Each later story turns at its own pace, so that the branch taken and the answers of the
    // branch's own choices do not go in step.
    void PlayToTheEnd(std::size_t turn, std::map<std::string, std::set<int>>& chosen) {
        std::size_t choice = 0;
        const double end = Now() + 900;
        while (!player->storyFinished && Now() < end) {
            if (player->answersShown && !StoryManager::responseSelected) {
                const std::vector<game::ChoiceButton*> buttons = Buttons();
                ASSERT_FALSE(buttons.empty());
                const std::size_t k = (turn + choice++) % buttons.size();
                chosen[player->xmlName + " item " + std::to_string(player->currentStoryItemIndex)].insert(static_cast<int>(k));
                Hold(buttons[k], 0.5);
            } else if (player->canTapToContinue || !player->showFullMessage) {
                Tap();
            } else {
                world->Step();
            }
        }
        ASSERT_TRUE(player->storyFinished) << player->xmlName << " never ended";
        world->StepSeconds(2.5);
        ASSERT_TRUE(ResultsShown()) << player->xmlName;
    }
};

TEST_F(ShippedStoriesTest, EveryStoryInEveryLanguagePlaysToItsResults) {
    std::map<std::string, std::set<int>> chosen;
    std::map<std::string, std::size_t> answers;  // per choice, how many answers it offers
    std::set<std::string> played;
    for (std::size_t turn = 0; turn < kLanguages.size(); ++turn) {
        const std::string& language = kLanguages[turn];
        SCOPED_TRACE(language);
        GV::state.story.storyLocations.clear();
        GV::state.story.choiceXmlNames.clear();
        GV::state.story.completedStoryXMLs.clear();
        GV::state.story.listOfConditions.clear();
        for (int level = 0; level < 4; ++level) {
            StartStory(level, language);
            PlayToTheEnd(turn / static_cast<std::size_t>(level + 1), chosen);
            if (HasFatalFailure()) return;
            played.insert(player->xmlName);
            for (const game::story::Item& item : player->xml->items)
                if (item.kind == game::story::ItemKind::Choices) {
                    const std::size_t index = static_cast<std::size_t>(&item - player->xml->items.data());
                    answers[player->xmlName + " item " + std::to_string(index)] = item.answers.size();
                }
            for (const auto& line : world->log()) {
                // The curtain's mode icons come from the splash scene, which this level has not.
                if (engine::Contains(line.text, "No icon for game mode")) continue;
                if (line.level == engine::LogLevel::Warning || line.level == engine::LogLevel::Error)
                    ADD_FAILURE() << language << " " << player->xmlName << ": " << line.text;
            }
        }
        // The branch was decided by the second story and played by the third.
        ASSERT_EQ(GV::state.story.choiceXmlNames.size(), 1u);
        EXPECT_EQ(GV::state.story.completedStoryXMLs.size(), 4u);
    }
    EXPECT_EQ(played, (std::set<std::string>{"scene_0001", "scene_0002", "scene_0003", "scene_0004", "scene_0005"}));
    for (const auto& [choice, count] : answers)
        EXPECT_EQ(chosen[choice].size(), count) << choice << ": not every answer was taken in some run";
}

}  // namespace
}  // namespace story_tests
