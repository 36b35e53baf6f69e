#pragma once

// The level scene for the camera control, the Night Mode light and the Time attack clock, touches
// scripted frame by frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "game/play/CameraZoom.h"
#include "tests/game/play/LevelPlayFixture.h"

namespace play_tests {

// One frame of touches: each finger's position, movement since the last frame and phase.
using TouchFrame = std::vector<engine::Touch>;

inline engine::Touch Finger(int id, engine::Vector2 at, engine::TouchPhase phase, engine::Vector2 moved = {}) {
    return engine::Touch{id, at, moved, phase};
}

class LevelCameraFixture : public LevelSceneFixture {
protected:
    void Configure() override {
        LevelSceneFixture::Configure();
        GV::state.configuration.numberOfOfferedObjectsForSearching2 = 3;
        GV::state.configuration.numberOfOfferedObjectsForSearching3 = 3;
        GV::state.configuration.timeAttackModeTime = 120;
        GV::state.configuration.bonusTime = 3;
        NoTutorials();
    }

    // The level scene of a mode, set up (one frame stepped); the play has not started yet.
    void BuildLevel(int mode, int width = 1920, int height = 1080) {
        LevelScene how;
        how.width = width;
        how.height = height;
        BuildLevelScene(mode, how);
        if (HasFatalFailure()) return;
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        zoom = camera->gameObject()->GetComponent<game::CameraZoom>();
    }

    // The level scene with its play running: the curtain is gone.
    void StartPlay(int mode, int width = 1920, int height = 1080) {
        BuildLevel(mode, width, height);
        if (HasFatalFailure()) return;
        RunToPlay(5);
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

    engine::Camera* camera = nullptr;
    game::CameraZoom* zoom = nullptr;
};

}  // namespace play_tests
