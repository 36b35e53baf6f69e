#include <gtest/gtest.h>

#include "platform/sdl/video/SdlInput.h"

using namespace engine;

namespace {

SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

std::vector<TouchPhase> Phases(const InputFrame& f) {
    std::vector<TouchPhase> out;
    for (const Touch& t : f.touches) out.push_back(t.phase);
    return out;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreen(1000, 500, 0); }
    InputFrame Frame() {
        InputFrame f;
        input.Poll(f);
        return f;
    }
    SdlInput input;
};

TEST_F(SdlInputTest, TheMouseIsOneFingerWithTheOriginBottomLeft) {
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 100));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[0].position, (Vector2{100, 400}));
    EXPECT_TRUE(f.mousePressedThisFrame[0]);
    input.Handle(Motion(110, 100));
    f = Frame();
    EXPECT_EQ(Phases(f), std::vector<TouchPhase>{TouchPhase::Moved});
    EXPECT_EQ(f.touches[0].deltaPosition, (Vector2{10, 0}));
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Stationary});
    input.Handle(Button(SDL_MOUSEBUTTONUP, 110, 100));
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, APressAndReleaseInOneFrameStillBeginsAndEnds) {
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.Handle(Button(SDL_MOUSEBUTTONUP, 5, 5));
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Ended});
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    InputFrame f = Frame();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.mousePressedThisFrame[0]);
}

SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    return e;
}

TEST_F(SdlInputTest, TheWheelPlaysATwoFingerPinchAroundThePointer) {
    input.Handle(Motion(500, 250));
    input.Handle(Wheel(1));
    std::vector<float> distances;
    std::vector<std::vector<TouchPhase>> phases;
    for (int i = 0; i < 4; ++i) {
        InputFrame f = Frame();
        ASSERT_FALSE(f.touches.empty());
        EXPECT_EQ(f.touches[0].fingerId, 0);
        if (f.touches.size() == 2) {
            distances.push_back(Vector2::Distance(f.touches[0].position, f.touches[1].position));
            // Down around the pointer (y up from the bottom), then slid down together.
            const Vector2 centre = (f.touches[0].position + f.touches[1].position) * 0.5f;
            EXPECT_EQ(centre, (Vector2{500, i == 0 ? 250.0f : 250.0f - SdlInput::kWheelPinchSlide})) << i;
        }
        phases.push_back(Phases(f));
    }
    ASSERT_EQ(distances.size(), 3u);
    // One notch spreads the fingers by twice the step: a zoom in.
    EXPECT_FLOAT_EQ(distances[1] - distances[0], 2 * SdlInput::kWheelPinchStep);
    EXPECT_EQ(phases[0], (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    EXPECT_EQ(phases[1], (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Moved}));
    // The second finger lifts first, so the pinch ends without a coast.
    EXPECT_EQ(phases[2], (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Ended}));
    EXPECT_EQ(phases[3], (std::vector<TouchPhase>{TouchPhase::Ended}));
    EXPECT_TRUE(Frame().touches.empty());
    // Even a tiny notch carries each finger well past a click.
    input.Handle(Wheel(0.1f));
    const Vector2 down = Frame().touches[0].position;
    InputFrame moved = Frame();
    EXPECT_GE(Vector2::Distance(moved.touches[0].position, down), SdlInput::kWheelPinchSlide);
}

TEST_F(SdlInputTest, WheelNotchesDuringAPinchAddUpIntoTheNextOne) {
    input.Handle(Motion(500, 250));
    input.Handle(Wheel(-1));
    Frame();  // the first pinch begins
    input.Handle(Wheel(-1));
    input.Handle(Wheel(-1));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Frame().touches[0].phase, TouchPhase::Began);  // the second pinch, for both notches
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_FLOAT_EQ(Vector2::Distance(f.touches[0].position, f.touches[1].position),
                    SdlInput::kWheelPinchStart - 4 * SdlInput::kWheelPinchStep);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, ACtrlDragMirrorsASecondFingerAboutThePressPoint) {
    SDL_SetModState(KMOD_LCTRL);
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 500, 250));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Frame().touches.size(), 2u);
    input.Handle(Motion(600, 250));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, (Vector2{600, 250}));
    EXPECT_EQ(f.touches[1].position, (Vector2{400, 250}));
    input.Handle(Button(SDL_MOUSEBUTTONUP, 600, 250));
    EXPECT_EQ(Phases(Frame()), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Ended}));
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, RealFingersAreNumberedInPressOrder) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    input.Handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    input.Handle(finger(SDL_FINGERDOWN, 12, 0.1f, 0.0f));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, (Vector2{500, 250}));
    EXPECT_EQ(f.touches[1].position, (Vector2{100, 500}));
    input.Handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    f = Frame();
    EXPECT_EQ(Phases(f), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
    f = Frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeysWithEscapeAsBack) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const Case& c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
                          Case{SDLK_p, KeyCode::P}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_F11, KeyCode::F11},
                          Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key);
}

}  // namespace
