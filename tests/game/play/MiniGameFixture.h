#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Canvas.h"
#include "engine/resources/Resources.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/play/PlayFixture.h"

namespace play_tests {

// The level scene of a mini-game mode on the built-in first picture, built as the game builds
// it, on a 1920 x 1080 screen unless told otherwise, played with scripted pointer input.
class MiniGameFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        // What the game installs with its scenes: the fades of whole groups among them.
        game::ScreenAnimations::Install();
        engine::SdlImageDecoder::Install();
        ResetAll();
        using GV = game::GlobalVariables;
        GV::hiddenObjectsByDifficulty = {6, 8, 10};
        GV::numberOfOfferedObjectsForSearching = 4;
        GV::basicPointsValue = 250;
        GV::selectedWorld = 0;
        GV::selectedLevel = 1;
        GV::levelFlipes = {{0, 0, 0}};
        GV::storyLevelXmls = {{"", "", ""}};
        GV::tutorialCompletedMosaicGame = true;
        GV::tutorialCompletedMemoryGame = true;
        SetDifficulty(0);
    }

    void TearDown() override {
        world.reset();
        ResetAll();
        engine::Resources::ResetRoot();
        PlayFixture::TearDown();
    }

    static void ResetAll() {
        game::GameplayManager::ResetStatics();
        game::MemoryGameManager::ResetStatics();
        game::MosaicGameManager::ResetStatics();
        game::LevelControler::instance = nullptr;
    }

    // The selected level (1) plays at this object-count difficulty.
    static void SetDifficulty(int d) {
        engine::PlayerPrefs::SetString("Difficulties_World0", "0," + std::to_string(d) + ",0");
    }

    // Builds the level scene and steps its first frame (the set-up has run).
    void StartLevelScene(int mode, uint64_t seed = 7, int width = 1920, int height = 1080,
                         double firstFrame = testing_support::TestWorld::kFrame) {
        world.reset();
        ResetAll();
        game::GlobalVariables::gameMode = mode;
        game::GlobalVariables::locationIndex = 1;
        world = std::make_unique<testing_support::TestWorld>();
        world->engine().random().Seed(seed);
        world->input().SetScreen(width, height);
        world->Build([&](engine::Scene& scene) {
            language = scene.CreateObject("LanguageManager")->AddComponent<game::LanguageManager>();
            game::LevelSceneBuilder::Build(scene);
        }, "Level");
        play = world->engine().FindFirst<game::GameplayManager>();
        world->Step(firstFrame);
        ASSERT_NE(play, nullptr);
    }

    // The screen point over an element of the overlay canvas (its world point is its pixel).
    static engine::Vector2 ScreenOf(const engine::GameObject* o) {
        const engine::Vector3 p = o->transform()->position();
        return {p.x, p.y};
    }

    // A quick press and release where the pointer is put.
    void Tap(engine::Vector2 at) {
        world->input().PointerDown(at);
        world->Step();
        world->input().PointerUp();
        world->Step();
    }

    // The player's hint: a tap on the hint button.
    void TapHint() { Tap(ScreenOf(game::LevelControler::Instance()->hintButton->gameObject())); }

    // The phone's back key, and the frames it takes to be read.
    void PressBack() {
        world->PressKey(engine::KeyCode::Escape);
        world->StepFrames(2);
    }

    game::GameplayManager* play = nullptr;
};

}  // namespace play_tests
