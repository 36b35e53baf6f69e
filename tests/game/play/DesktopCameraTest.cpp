// The desktop's way to the camera: the SDL input backend's wheel pinch, mouse drag and Ctrl
// drag, fed as SDL events, reaching the level camera of the real level scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/video/SdlInput.h"
#include "tests/game/play/LevelCameraFixture.h"

using engine::SdlInput;
using namespace play_tests;

namespace {

SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    return e;
}

SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

class DesktopCameraTest : public LevelCameraFixture {
protected:
    void UseDesktopInput() {
        sdl.SetScreen(1920, 1080, 0);
        world->engine().SetInputBackend(&sdl);
    }
    void TearDown() override {
        if (world) world->engine().SetInputBackend(&world->input());
        LevelCameraFixture::TearDown();
    }
    SdlInput sdl;
};

TEST_F(DesktopCameraTest, EachWheelNotchZoomsByTheSameStepAroundThePointer) {
    StartPlay(0);
    UseDesktopInput();
    sdl.Handle(Motion(960, 540));
    // One notch: the fingers' distance grows by twice the step in one frame.
    const float notch = 2 * SdlInput::kWheelPinchStep * zoom->orthoZoomSpeed / 60.0f;
    sdl.Handle(Wheel(1));
    world->StepFrames(10);
    EXPECT_NEAR(Size(), 5.4f - notch, 1e-3f);
    sdl.Handle(Wheel(1));
    world->StepFrames(10);
    EXPECT_NEAR(Size(), 5.4f - 2 * notch, 1e-3f);
    EXPECT_TRUE(play->isZoomedIn);
    EXPECT_FALSE(play->isZooming);
    // Back out, and no further than the widest view.
    for (int i = 0; i < 4; ++i) {
        sdl.Handle(Wheel(-1));
        world->StepFrames(10);
    }
    EXPECT_FLOAT_EQ(Size(), 5.4f);
    EXPECT_FALSE(play->isZoomedIn);
}

TEST_F(DesktopCameraTest, TheMouseDragPansAZoomedViewAndACtrlDragPinches) {
    StartPlay(0);
    UseDesktopInput();
    // Ctrl + drag away from the press point: a second finger mirrors the pointer, so it zooms in.
    SDL_SetModState(KMOD_LCTRL);
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, 960, 540));
    SDL_SetModState(KMOD_NONE);
    world->Step();
    for (int i = 1; i <= 10; ++i) {
        sdl.Handle(Motion(960 + 12 * i, 540));
        world->Step();
    }
    sdl.Handle(Button(SDL_MOUSEBUTTONUP, 1080, 540));
    world->StepFrames(90);
    const float zoomed = Size();
    EXPECT_LT(zoomed, 5.0f);
    EXPECT_TRUE(play->isZoomedIn);

    // A plain drag then moves the picture with the pointer (window y runs down).
    camera->transform()->SetPosition({0, 0, -10});
    const engine::Vector3 under = camera->ScreenToWorldPoint({900, 1080 - 500, 0});
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, 900, 500));
    world->Step();
    for (int i = 1; i <= 6; ++i) {
        sdl.Handle(Motion(900 - 15 * i, 500 + 10 * i));
        world->Step();
    }
    const engine::Vector3 now = camera->ScreenToWorldPoint({810, 1080 - 560, 0});
    EXPECT_NEAR(now.x, under.x, 1e-3f);
    EXPECT_NEAR(now.y, under.y, 1e-3f);
    // Left and down on the screen: the camera went right and up.
    EXPECT_GT(CameraAt().x, 0.2f);
    EXPECT_GT(CameraAt().y, 0.1f);
    EXPECT_FLOAT_EQ(Size(), zoomed);
    sdl.Handle(Button(SDL_MOUSEBUTTONUP, 810, 560));
    world->StepFrames(5);
}

}  // namespace
