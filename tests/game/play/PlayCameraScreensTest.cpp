// Night Mode and Time attack drawn off screen for review (build folder "screens"): the dark
// picture with the light where the finger has dragged it, the clock counting, a zoomed-in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/play/FlashLightControler.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelCameraFixture.h"

using engine::TouchPhase;
using game::GameplayManager;
using game::GlobalVariables;
using namespace play_tests;

namespace {

class PlayCameraScreensTest : public LevelCameraFixture {
protected:
    void Save(const std::string& name) {
        static auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
        ASSERT_TRUE(renderer);
        const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
        std::filesystem::create_directories(screens);
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((screens / (name + ".png")).string()));
        pixels = renderer->ReadPixels();
    }
    engine::SdlRenderer::Pixels pixels;
};

int Brightness(const auto& pixels, int x, int y) {
    auto p = pixels.At(x, y);
    return int(p.r) + p.g + p.b;
}

TEST_F(PlayCameraScreensTest, NightModeIsDarkButUnderTheLight) {
    StartPlay(GameplayManager::kNightMode);
    // Held, then dragged up and right: the light follows above the finger.
    std::vector<TouchFrame> frames{{Finger(0, {1100, 300}, TouchPhase::Began)}};
    for (int i = 0; i < 20; ++i) frames.push_back({Finger(0, {1100, 300}, TouchPhase::Stationary)});
    for (int i = 1; i <= 60; ++i) frames.push_back({Finger(0, {1100.0f + 5 * i, 300.0f + 3 * i}, TouchPhase::Moved, {5, 3})});
    for (int i = 0; i < 60; ++i) frames.push_back({Finger(0, {1400, 480}, TouchPhase::Stationary)});
    Play(frames);
    Save("level-night-mode");
    // Read top-down: the light sits a fifth of the screen above the finger.
    const int lightX = 1400, lightY = 1080 - (480 + 216);
    EXPECT_GT(Brightness(pixels, lightX, lightY), 3 * Brightness(pixels, 400, 400));

    // Wherever the light is, its shades reach the far side of the picture.
    auto* light = game::FlashLightControler::Of(play->flashLightHolder.get());
    ASSERT_NE(light, nullptr);
    const struct {
        engine::Vector3 at;
        int x, y;  // a far picture pixel, read top-down, above the bar
    } corners[] = {{{9, 5, 0}, 20, 800}, {{-9, 5, 0}, 1900, 800}, {{9, -5, 0}, 20, 20}, {{-9, -5, 0}, 1900, 20}};
    for (const auto& c : corners) {
        light->transform()->SetPosition(c.at);
        Idle();
        Save("level-night-mode-corner");
        EXPECT_LT(Brightness(pixels, c.x, c.y), 90) << c.at.x << "," << c.at.y;
    }
}

TEST_F(PlayCameraScreensTest, TimeAttackShowsItsClockAndZoomsIn) {
    GlobalVariables::state.configuration.timeAttackModeTime = 95;
    StartPlay(GameplayManager::kTimeAttack);
    world->StepSeconds(12.5);
    Save("level-time-attack");
    // Spread two fingers over the upper left: in, toward them.
    std::vector<TouchFrame> pinch{{Finger(0, {500, 650}, TouchPhase::Began), Finger(1, {700, 650}, TouchPhase::Began)}};
    for (int i = 1; i <= 30; ++i)
        pinch.push_back({Finger(0, {500.0f - 4 * i, 650}, TouchPhase::Moved, {-4, 0}),
                         Finger(1, {700.0f + 4 * i, 650}, TouchPhase::Moved, {4, 0})});
    pinch.push_back({Finger(0, {380, 650}, TouchPhase::Stationary), Finger(1, {820, 650}, TouchPhase::Ended)});
    pinch.push_back({Finger(0, {380, 650}, TouchPhase::Ended)});
    Play(pinch);
    Idle(30);
    EXPECT_LT(Size(), 4.5f);
    EXPECT_TRUE(play->isZoomedIn);
    Save("level-time-attack-zoomed");
}

}  // namespace
