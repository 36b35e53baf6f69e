#pragma once

// A Story level on the real level scene, headless on the simulated clock, with the story's own
// fixture scripts beside the game's built-in resources, and helpers to play it as a player does:
// taps on the story canvas and answers held down by the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/plugin/PluginBridge.h"
#include "engine/render/Text.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/state/KestrovaCMS.h"
#include "game/story/ChoiceButton.h"
#include "game/story/StoryCharacter.h"
#include "game/story/StoryManager.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "tests/game/play/LevelPlayFixture.h"

namespace story_tests {

namespace fs = std::filesystem;

class StoryFixture : public play_tests::LevelPlayFixture {
protected:
    using StoryManager = game::StoryManager;

    static constexpr std::array<int, 5> kStars{1000, 2000, 3000, 4000, 5000};

    void SetUp() override {
        LevelPlayFixture::SetUp();
        game::ScreenAnimations::Install();
        StoryManager::ResetStatics();
        // The game's resources, and a story folder of the test's own scripts beside them.
        root = fs::temp_directory_path() / ("seekscape-story-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Story");
        const fs::path assets = fs::path(SEEKSCAPE_SOURCE_DIR) / "assets";
        for (const fs::directory_entry& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "Story") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / "Story"))
            fs::create_directory(root / "Story" / entry.path().filename());
        engine::Resources::SetRoot(root);
    }

    void TearDown() override {
        world.reset();
        engine::PluginBridge::Install(nullptr);
        game::KestrovaCMS::ResetStatics();
        plugin.reset();
        StoryManager::ResetStatics();
        LevelPlayFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void Configure() override {
        LevelPlayFixture::Configure();
        GV::state.levels.levelTypes = {{0, 10, 10}};
        GV::state.levels.levelFlipes = {{0, 0, 0}};
        GV::state.levels.levelLocations = {{1, 3, 0}};
        GV::state.levels.levelPoints = {{0, 0, 0}};
        GV::state.levels.levelStars = {{3, 0, -1}};
        GV::state.levels.levelStarsDifficulty = {{0, 0, 0}};
        GV::state.levels.storyLevelXmls = {{"", "scene_0901.xml", "scene_0902.xml!scene_0903.xml"}};
        GV::state.story.possibleStoryLocationsFromXml = {"2!3"};
        GV::state.levels.worldRequirements = {0};
        for (auto* table : {&GV::state.configuration.starValuesLevel1, &GV::state.configuration.starValuesLevel2, &GV::state.configuration.starValuesLevel3, &GV::state.configuration.starValuesLevel4,
                            &GV::state.configuration.starValuesLevel5})
            *table = kStars;
        GV::state.configuration.mainCharacterName = "Kim";
        GV::state.selection.selectedLevel = 1;
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0");
    }

    // A script of the fixture's cast: its items between the names and the end.
    static std::string ScriptOf(const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><xml><characters_en>Narator,Rosa,Theo,Ilse,Note,Me</characters_en>"
               "<characters_Translation>Narrator,Grandma Rosa,Theo,Captain Ilse,Letter,You</characters_Translation>" +
               items + "</xml>";
    }

    void WriteScript(const std::string& name, const std::string& text, const std::string& language = "en") {
        fs::create_directories(root / "Story" / language);
        std::ofstream(root / "Story" / language / (name + ".xml")) << text;
    }

    // The story level of world 0 level `level`, until its first line is being staged.
    void StartStory(int level = 1, const std::string& language = "en") {
        GV::state.selection.selectedLevel = level;
        engine::PlayerPrefs::SetString(std::string(game::LanguageManager::kSelectedLanguageKey), language);
        engine::PluginBridge::Install(nullptr);
        game::KestrovaCMS::ResetStatics();
        StoryManager::ResetStatics();
        // The attic: a built-in picture, whichever location the story names.
        LevelScene how;
        how.location = 3;
        how.width = screenWidth;
        how.height = screenHeight;
        BuildLevelScene(GameplayManager::kStory, how);
        plugin = std::make_unique<engine::RecordingPlugin>(world->engine());
        engine::PluginBridge::Install(plugin.get());
        world->engine().CreateObject("KestrovaCMS")->AddComponent<game::KestrovaCMS>();
        world->AddScene("LoadingScene", [](engine::Scene& scene) { scene.CreateObject("Loading"); });
        player = StoryManager::Instance();
        ASSERT_NE(player, nullptr);
        world->StepSeconds(4.5);
    }

    // Steps until the line on the stage is whole; false when it never is.
    bool UntilLineShown(double limit = 8) {
        const double end = Now() + limit;
        while (!player->canTapToContinue && Now() < end && !player->storyFinished) world->Step();
        return player->canTapToContinue;
    }

    // The screen the story is played on.
    int screenWidth = 1920, screenHeight = 1080;

    // A tap on the story canvas, where no button stands.
    void Tap() { Press({960, 760}); }

    // Taps through the current line: on once it is whole.
    void Next() {
        ASSERT_TRUE(UntilLineShown()) << "the line never finished";
        Tap();
    }

    engine::GameObject* Holder(const std::string& side) const {
        return side == "left" ? player->leftCharacterChoicesHolder.get() : player->rightCharacterChoicesHolder.get();
    }

    // The answer buttons now offered, in order (the question, last, left out).
    std::vector<game::ChoiceButton*> Buttons() const {
        std::vector<game::ChoiceButton*> buttons;
        engine::GameObject* holder = Holder(player->activeCharacterPosition);
        for (int i = 0; holder && i < holder->childCount(); ++i)
            if (auto* b = holder->GetChild(i)->GetComponent<game::ChoiceButton>()) buttons.push_back(b);
        return buttons;
    }

    static engine::Vector2 ScreenOf(const engine::GameObject* o) {
        const engine::Vector3 p = o->transform()->position();
        return {p.x, p.y};
    }

    // Holds the pointer on an answer for `seconds`, then lets go.
    void Hold(const game::ChoiceButton* button, double seconds) {
        world->input().PointerDown(ScreenOf(button->gameObject()));
        world->StepSeconds(seconds);
        world->input().PointerUp();
        world->Step();
    }

    // Waits for the answers to come in, then holds answer `k` until it is chosen.
    void Choose(std::size_t k) {
        ASSERT_TRUE(UntilLineShown()) << "the question never finished";
        Tap();
        world->StepSeconds(0.4);
        ASSERT_TRUE(player->answersShown);
        const std::vector<game::ChoiceButton*> buttons = Buttons();
        ASSERT_LT(k, buttons.size());
        Hold(buttons[k], 0.6);
        world->StepSeconds(1.0);
    }

    std::string Shown(const engine::Ref<engine::Text>& label) const { return label ? label->text() : std::string(); }
    bool Open(const engine::Ref<engine::Text>& label) const {
        engine::GameObject* box = label->gameObject()->parent()->parent();
        return box->GetComponent<engine::Animator>()->IsInState("ShowText");
    }
    game::StoryCharacter* FigureOf(const std::string& actor) const {
        for (const auto& f : player->listOfCharacters)
            if (f && f->name == actor) return f.get();
        return nullptr;
    }
    std::string CameraState() const {
        return engine::Camera::main()->gameObject()->GetComponent<engine::Animator>()->GetCurrentStateName();
    }
    // The level's results panel came up.
    bool ResultsShown() { return registry().gameOverPanel && registry().gameOverPanel->activeInHierarchy(); }

    fs::path root;
    StoryManager* player = nullptr;
    std::unique_ptr<engine::RecordingPlugin> plugin;
};

}  // namespace story_tests
