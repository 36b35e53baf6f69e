/*
 * Feeds hand-made SDL events to an SdlInput and checks the touches, mouse flags and scroll values
 * that come out. A test passes events in with Handle, then takes a frame through the fixture,
 * which polls the input once. Polling moves the input on a step, so a Frame call whose result is
 * dropped still matters, and the number of such calls is part of what is tested. Mouse, finger and
 * wheel events all surface as touches with a phase. The key mapping is checked directly, with no
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/video/SdlInput.h"
#include "tests/support/LandscapeWindow.h"

using namespace engine;

namespace {

using testing_support::MouseButton;

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Only preciseY is filled and the whole-number y stays 0, so the tests can send a fraction of a
// notch.
SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    return e;
}

// Keeps the order of the touches, so comparing the result checks their number and order as well as
// their phases.
std::vector<TouchPhase> Phases(const InputFrame& f) {
    std::vector<TouchPhase> out;
    for (const Touch& t : f.touches) out.push_back(t.phase);
    return out;
}

class SdlInputTest : public ::testing::Test {
protected:
    // At 2:1 the window is wider than 4:3, so there are no side or top bars to allow for, and
    // positions differ from SDL's only by the flipped y.
    void SetUp() override { input.SetScreen(1000, 500, 0); }
    InputFrame Frame() {
        InputFrame f;
        input.Poll(f);
        return f;
    }
    SdlInput input;
};

TEST_F(SdlInputTest, TheMouseIsOneFingerWithTheOriginBottomLeft) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    // SDL counts y down from the top and the engine counts it up from the bottom: 500 - 100 = 400.
    EXPECT_EQ(f.touches[0].position, (Vector2{100, 400}));
    EXPECT_TRUE(f.mousePressedThisFrame[0]);
    input.Handle(Motion(110, 100));
    f = Frame();
    EXPECT_EQ(Phases(f), std::vector<TouchPhase>{TouchPhase::Moved});
    EXPECT_EQ(f.touches[0].deltaPosition, (Vector2{10, 0}));
    // Nothing was handled since the last frame, yet the held button still gives a touch.
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Stationary});
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 100));
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, APressAndReleaseInOneFrameStillBeginsAndEnds) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 5, 5));
    // Both events arrive before the first poll. The release is held over to the next frame,
    // otherwise the press would never be seen.
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Phases(Frame()), std::vector<TouchPhase>{TouchPhase::Ended});
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    // SDL marks the mouse events it makes from touches with this id. Taking them too would count
    // one finger twice.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    InputFrame f = Frame();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.mousePressedThisFrame[0]);
}

// SDL gives finger positions as shares of the window from 0 to 1, not in pixels.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A window narrower than 4:3 shows the game in its largest centred 4:3 area between bars: the
// engine's screen is the area, a press inside lands on its point of the area (from the area's
// bottom left), and a press in a bar reaches nothing, its release neither. The mouse comes in
// the window's points, which a high-density display makes larger than its pixels.
TEST_F(SdlInputTest, ANarrowWindowsPressesLandInTheGamesAreaAndNotInItsBars) {
    struct Press {
        int x, y;
        bool lands;
        // Left empty for a press that misses, where it is not read.
        Vector2 at;
    };
    struct Case {
        int width, height;  // pixels
        int screenWidth, screenHeight;
        std::vector<Press> presses;  // at points
        int pixelsPerPoint = 1;
    };
    // For 720 x 1280 the area is 720 * 3 / 4 = 540 rows high and starts at (1280 - 540) / 2 = 370.
    // Row 370 is therefore y 540, and the last row, 909, is 540 - 539 = 1, not 0. With two pixels
    // a point, point 909 is pixel row 1818, which is 1818 - 740 = 1078 rows into the area and
    // gives y 1080 - 1078 = 2.
    const Case cases[] = {
        {1000, 500, 1000, 500, {{100, 100, true, {100, 400}}, {0, 0, true, {0, 500}}, {999, 499, true, {999, 1}}}},
        {1024, 768, 1024, 768, {{0, 0, true, {0, 768}}, {1023, 767, true, {1023, 1}}}},
        // 540 rows from row 370 to row 909.
        {720, 1280, 720, 540,
         {{360, 370, true, {360, 540}}, {360, 909, true, {360, 1}}, {100, 640, true, {100, 270}},
          {360, 369, false, {}}, {360, 910, false, {}}, {10, 100, false, {}}, {700, 1270, false, {}}}},
        // 750 rows from row 125 to row 874.
        {1000, 1000, 1000, 750, {{500, 500, true, {500, 375}}, {500, 874, true, {500, 1}}, {500, 124, false, {}}, {500, 875, false, {}}}},
        // Two pixels a point: 1080 rows from pixel row 740 (point 370) to 1819.
        {1440, 2560, 1440, 1080,
         {{180, 370, true, {360, 1080}}, {360, 909, true, {720, 2}}, {180, 369, false, {}}, {360, 910, false, {}}},
         2},
        {2560, 1440, 2560, 1440, {{100, 100, true, {200, 1240}}, {1279, 719, true, {2558, 2}}}, 2},
    };
    // One input serves all the cases, so each press has to be played out to an empty frame before
    // the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        input.SetScreen(c.width, c.height, 0);
        input.SetPointScale(static_cast<float>(c.pixelsPerPoint));
        InputFrame f = Frame();
        EXPECT_EQ(f.screenWidth, c.screenWidth);
        EXPECT_EQ(f.screenHeight, c.screenHeight);
        for (const Press& p : c.presses) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, p.x, p.y));
            f = Frame();
            EXPECT_EQ(f.mousePressedThisFrame[0], p.lands);
            if (p.lands) {
                EXPECT_EQ(Phases(f), std::vector<TouchPhase>{TouchPhase::Began});
                // The EXPECT above doesn't stop the test, so the index needs its own guard.
                if (!f.touches.empty()) {
                    EXPECT_EQ(f.touches[0].position, p.at);
                }
            } else {
                EXPECT_TRUE(f.touches.empty());
                EXPECT_FALSE(f.mouseHeld[0]);
            }
            input.Handle(MouseButton(SDL_MOUSEBUTTONUP, p.x, p.y));
            f = Frame();
            EXPECT_EQ(f.mouseReleasedThisFrame[0], p.lands);
            EXPECT_EQ(Phases(f), p.lands ? std::vector<TouchPhase>{TouchPhase::Ended} : std::vector<TouchPhase>{});
            // A finger on a touch screen, and a wheel notch under the pointer, alike.
            const float nx = (static_cast<float>(p.x * c.pixelsPerPoint) + 0.5f) / static_cast<float>(c.width);
            const float ny = (static_cast<float>(p.y * c.pixelsPerPoint) + 0.5f) / static_cast<float>(c.height);
            input.Handle(FingerEvent(SDL_FINGERDOWN, 5, nx, ny));
            // The event carries no position, so the pointer is where the button events just above
            // left it, inside the area or in a bar.
            input.Handle(Wheel(1));
            f = Frame();
            // The notch shows in this frame's scrollDelta, but its two pinch fingers don't join
            // the real finger here.
            EXPECT_EQ(f.touches.size(), p.lands ? 1u : 0u);
            if (p.lands && !f.touches.empty()) {
                // The finger was aimed at the middle of its pixel, half a pixel right of and below
                // the mouse's point. As y counts up, the half is added to x and taken from y: row
                // 370 of 1280 gives 539.5 where the mouse gave 540.
                EXPECT_NEAR(f.touches[0].position.x, p.at.x + 0.5f, 0.01f);
                EXPECT_NEAR(f.touches[0].position.y, p.at.y - 0.5f, 0.01f);
            }
            EXPECT_EQ(f.scrollDelta, p.lands ? 1.0f : 0.0f);
            input.Handle(FingerEvent(SDL_FINGERUP, 5, nx, ny));
            // A pinch takes four frames and the finger's end one, so six are enough for both.
            for (int i = 0; i < 6; ++i) Frame();  // the finger lifted, the wheel's pinch played
            EXPECT_TRUE(Frame().touches.empty());
        }
    }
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
        // The fourth frame has one finger left and adds no distance, which is why three are
        // expected below.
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
    // The first finger is lifted alone, one frame after the second.
    EXPECT_EQ(phases[3], (std::vector<TouchPhase>{TouchPhase::Ended}));
    EXPECT_TRUE(Frame().touches.empty());
    // Even a tiny notch carries each finger well past a click.
    input.Handle(Wheel(0.1f));
    // The slide isn't scaled down with the notch, so a tenth of one must still move the finger by
    // the full slide.
    const Vector2 down = Frame().touches[0].position;
    InputFrame moved = Frame();
    EXPECT_GE(Vector2::Distance(moved.touches[0].position, down), SdlInput::kWheelPinchSlide);
}

TEST_F(SdlInputTest, WheelNotchesDuringAPinchAddUpIntoTheNextOne) {
    input.Handle(Motion(500, 250));
    input.Handle(Wheel(-1));
    Frame();  // the first pinch begins
    // These two arrive while the first pinch is playing, so they wait and leave it unchanged.
    input.Handle(Wheel(-1));
    input.Handle(Wheel(-1));
    // The remaining three of the first pinch's four frames.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Frame().touches[0].phase, TouchPhase::Began);  // the second pinch, for both notches
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    // Each notch changes the gap by two steps, so two notches make four, and their negative sign
    // brings the fingers closer.
    EXPECT_FLOAT_EQ(Vector2::Distance(f.touches[0].position, f.touches[1].position),
                    SdlInput::kWheelPinchStart - 4 * SdlInput::kWheelPinchStep);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, ACtrlDragMirrorsASecondFingerAboutThePressPoint) {
    SDL_SetModState(KMOD_LCTRL);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250));
    // Ctrl is released before the first poll, so the second finger depends on the key at the
    // moment of the press. The modifier state is global to SDL and would otherwise carry over into
    // later tests.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Frame().touches.size(), 2u);
    input.Handle(Motion(600, 250));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, (Vector2{600, 250}));
    // The mirror of 600 about the press at 500: 2 * 500 - 600 = 400.
    EXPECT_EQ(f.touches[1].position, (Vector2{400, 250}));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 600, 250));
    EXPECT_EQ(Phases(Frame()), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Ended}));
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, RealFingersAreNumberedInPressOrder) {
    const auto finger = FingerEvent;
    // The larger SDL id goes down first, so an ordering by id instead of by press would swap the
    // two positions checked below.
    input.Handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    input.Handle(finger(SDL_FINGERDOWN, 12, 0.1f, 0.0f));
    InputFrame f = Frame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, (Vector2{500, 250}));
    EXPECT_EQ(f.touches[1].position, (Vector2{100, 500}));
    input.Handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    f = Frame();
    // The lifted finger keeps its place for its last frame, so the other one does not move up yet.
    EXPECT_EQ(Phases(f), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
    f = Frame();
    ASSERT_EQ(f.touches.size(), 1u);
    // The finger left is SDL's 12, which was second. It is now number 0, so a number follows the
    // place among the fingers still down and can change during a press.
    EXPECT_EQ(f.touches[0].fingerId, 0);
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeysWithEscapeAsBack) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Two SDL keys share Escape, and Caps Lock shows that a key the engine has no use for comes
    // out as None.
    for (const Case& c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
                          Case{SDLK_p, KeyCode::P}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_F11, KeyCode::F11},
                          Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key);
}

}  // namespace
