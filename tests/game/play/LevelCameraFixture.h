#pragma once

// The level scene as the game builds it, for the camera control, the Night Mode light and the
// Time attack clock: the real built-in picture, headless on the simulated clock, touches scripted
// frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/CameraZoom.h"
#include "game/play/GameplayManager.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/play/PlayFixture.h"

namespace play_tests {

// One frame of touches: each finger's position, movement since the last frame and phase.
using TouchFrame = std::vector<engine::Touch>;

inline engine::Touch Finger(int id, engine::Vector2 at, engine::TouchPhase phase, engine::Vector2 moved = {}) {
    return engine::Touch{id, at, moved, phase};
}

class LevelCameraFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        engine::SdlImageDecoder::Install();
        game::GameplayManager::ResetStatics();
        game::LevelControler::instance = nullptr;
        using GV = game::GlobalVariables;
        GV::hiddenObjectsByDifficulty = {6, 8, 10};
        GV::numberOfOfferedObjectsForSearching = 4;
        GV::numberOfOfferedObjectsForSearching2 = 3;
        GV::numberOfOfferedObjectsForSearching3 = 3;
        GV::timeAttackModeTime = 120;
        GV::bonusTime = 3;
        GV::basicPointsValue = 250;
        GV::selectedWorld = 0;
        GV::selectedLevel = 1;
        GV::levelFlipes = {{0, 0, 0}};
        GV::storyLevelXmls = {{"", "", ""}};
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0");
        for (bool* flag : {&GV::tutorialCompletedRegular, &GV::tutorialCompletedTimeAttack, &GV::tutorialCompletedPictures,
                           &GV::tutorialCompletedSilhouettes, &GV::tutorialCompletedAnagram,
                           &GV::tutorialCompletedFlashlight, &GV::tutorialCompletedSceneParts,
                           &GV::tutorialCompletedFindTheDifference, &GV::tutorialCompletedMosaicGame,
                           &GV::tutorialCompletedMemoryGame})
            *flag = true;
    }

    void TearDown() override {
        world.reset();
        game::GameplayManager::ResetStatics();
        game::LevelControler::instance = nullptr;
        engine::Resources::ResetRoot();
        PlayFixture::TearDown();
    }

    // The level scene of a mode, set up (one frame stepped); the play has not started yet.
    void BuildLevel(int mode, int width = 1920, int height = 1080) {
        world.reset();
        game::GameplayManager::ResetStatics();
        game::LevelControler::instance = nullptr;
        game::GlobalVariables::gameMode = mode;
        game::GlobalVariables::locationIndex = 1;
        world = std::make_unique<testing_support::TestWorld>();
        world->input().SetScreen(width, height);
        world->Build([&](engine::Scene& scene) {
            language = scene.CreateObject("LanguageManager")->AddComponent<game::LanguageManager>();
            game::LevelSceneBuilder::Build(scene);
        }, "Level");
        play = world->engine().FindFirst<game::GameplayManager>();
        ASSERT_NE(play, nullptr);
        world->Step();
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        zoom = camera->gameObject()->GetComponent<game::CameraZoom>();
    }

    // The level scene with its play running: the curtain is gone.
    void StartPlay(int mode, int width = 1920, int height = 1080) {
        BuildLevel(mode, width, height);
        if (HasFatalFailure()) return;
        while (!game::GameplayManager::gameStarted && world->engine().time().time < 5) world->Step();
        ASSERT_TRUE(game::GameplayManager::gameStarted);
    }

    // Plays touch frames, one engine frame each.
    void Play(const std::vector<TouchFrame>& frames) {
        for (const TouchFrame& f : frames) {
            world->input().QueueTouches(f);
            world->Step();
        }
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) Play({{}});
    }

    float Size() const { return camera->orthographicSize(); }
    engine::Vector3 CameraAt() const { return camera->transform()->position(); }

    game::GameplayManager* play = nullptr;
    engine::Camera* camera = nullptr;
    game::CameraZoom* zoom = nullptr;
};

}  // namespace play_tests
