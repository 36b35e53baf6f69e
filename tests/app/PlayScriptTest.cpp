/*
 * Checks the timed scripts that play the game: how their text is parsed and sorted, what a bad
 * line reports, and how steps become touches, with command-line flags tested at the end. In the
 * playback test the script advances before the world steps, so the touches it feeds in are there
 * for that frame.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/PlayScript.h"
#include "tests/support/TestWorld.h"

using namespace app;

namespace {

TEST(PlayScriptTest, StepsParseAndSortByTime) {
    std::string error;
    // The screenshot is written first but happens at 2 s, so sorting puts it fourth, after the
    // tap, drag and pinch. The # line makes no step, which leaves six.
    auto script = PlayScript::Parse("# a menu walk\n2 screenshot shots/a.png\n0.5 tap 960 540\n"
                                    "1 drag 10 20 30 40 0.5\n1.5 pinch 960 540 1.5 0.25\n3 key Escape\n4 quit\n",
                                    &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 6u);
    EXPECT_EQ(script->steps()[0].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(script->steps()[1].kind, ScriptStep::Kind::Drag);
    EXPECT_EQ(script->steps()[3].file, "shots/a.png");
    EXPECT_EQ(script->steps()[4].key, engine::KeyCode::Escape);
}

TEST(PlayScriptTest, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"tap 1 2", "line 1: a step starts with its time"},
                          Case{"1 tap 1", "line 1: tap takes x y"},
                          Case{"\n1 drag 1 2 3 4 0", "line 2: drag takes"},
                          Case{"1 key Hyper", "line 1: unknown key 'Hyper'"},
                          Case{"1 dance", "line 1: unknown action 'dance'"},
                          Case{"-1 quit", "line 1: a step starts"},
                          Case{"1 pinch 1 2 0 1", "line 1: pinch takes"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, &error));
        // Matches only the start of the message, so its wording may go on after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(PlayScriptTest, ATapIsAPressAndAReleaseOnTheNextFrameAtTheFlippedPosition) {
    testing_support::TestWorld world;
    world.Build([](engine::Scene&) {});
    // The times are far enough apart for the tap to be over before the pinch starts, so a single
    // touch can be taken as the tap.
    auto script = PlayScript::Parse("0.1 tap 100 200\n0.2 pinch 500 500 2 0.1\n0.5 quit\n", nullptr);
    ASSERT_TRUE(script);
    engine::Input& in = world.engine().input();
    std::vector<engine::TouchPhase> tap;
    std::vector<int> pinchTouches;
    bool quit = false;
    // The quit at 0.5 s falls on frame 30; the bound of 40 ends the loop should it never come.
    for (int frame = 1; frame <= 40 && !quit; ++frame) {
        auto actions = script->Advance(frame / 60.0, world.input(), 1080);
        quit = actions.quit;
        world.Step();
        if (in.touchCount() == 1) {
            tap.push_back(in.GetTouch(0).phase);
            // Scripts count y from the top and the engine from the bottom: 1080 - 200 = 880.
            EXPECT_EQ(in.GetTouch(0).position, (engine::Vector2{100, 880}));
        }
        if (in.touchCount() == 2) pinchTouches.push_back(frame);
    }
    EXPECT_TRUE(quit);
    // Exactly two phases, so the finger is down for no frame between press and release.
    EXPECT_EQ(tap, (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
    EXPECT_GE(pinchTouches.size(), 6u);  // 0.1 s of pinch at 60 frames a second, begin to end
    EXPECT_TRUE(script->finished());
}

TEST(AppOptionsTest, FlagsAndTheirErrors) {
    std::string error;
    auto o = ParseOptions({"--headless", "--frames", "120", "--size", "800x600"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->width, 800);
    EXPECT_FALSE(ParseOptions({"--frames"}, &error));
    EXPECT_FALSE(ParseOptions({"--frames", "ten"}, &error));
    EXPECT_FALSE(ParseOptions({"--size", "0x5"}, &error));
    EXPECT_FALSE(ParseOptions({"--fly"}, &error));
    // Each call writes to the same string, so this is the message of the last refusal.
    EXPECT_EQ(error, "unknown option '--fly'");
}

}  // namespace
