// A level of each mode played on the simulated clock and drawn by the software renderer frame by
// frame, each frame drawing only what changed: after a find, a hint, a camera move and a pop-up
// it shows what a renderer drawing the same frame whole shows.
#include <gtest/gtest.h>

#include <string>

#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelPlayFixture.h"
#include "tests/support/PictureDifference.h"

using namespace play_tests;

namespace {

class LevelDrawnInPartTest : public LevelPlayFixture {
protected:
    // Frames stepped and drawn in part, one after another; the last one is held against a
    // whole redraw.
    void Frames(int count, const std::string& what) {
        SCOPED_TRACE(what);
        for (int i = 0; i < count; ++i) {
            world->Step();
            Draw();
        }
        Compare();
    }

    void Compare() {
        whole->RedrawAll();
        whole->RenderFrame(world->engine());
        const auto d = testing_support::PictureDifference::Of(part->ReadPixels(), whole->ReadPixels());
        EXPECT_GT(d.litShare, 0.05);
        EXPECT_LT(d.mean, 0.05);
        EXPECT_LT(d.farShare, 0.0005);
    }

    void Draw() {
        part->RenderFrame(world->engine());
        framesInPart += part->lastDrawing().tilesDrawn < part->lastDrawing().tiles;
    }

    // Two fingers spread apart, then one drags the zoomed picture, a frame drawn after each.
    void PinchAndDrag() {
        using engine::TouchPhase;
        const engine::Vector2 c{960, 540};
        for (int i = 0; i <= 10; ++i) {
            const float d = 200.0f + 30.0f * static_cast<float>(i);
            const TouchPhase phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
            world->input().QueueTouches({engine::Touch{0, {c.x - d / 2, c.y}, {-15, 0}, phase},
                                         engine::Touch{1, {c.x + d / 2, c.y}, {15, 0}, phase}});
            world->Step();
            Draw();
        }
        world->input().QueueTouches({engine::Touch{0, {c.x - 250, c.y}, {}, TouchPhase::Ended},
                                     engine::Touch{1, {c.x + 250, c.y}, {}, TouchPhase::Ended}});
        world->Step();
        engine::Vector2 at{700, 600};
        world->input().QueueTouches({engine::Touch{0, at, {}, TouchPhase::Began}});
        world->Step();
        for (int i = 0; i < 12; ++i) {
            at += engine::Vector2{-25, -10};
            world->input().QueueTouches({engine::Touch{0, at, {-25, -10}, TouchPhase::Moved}});
            world->Step();
            Draw();
        }
        world->input().QueueTouches({engine::Touch{0, at, {}, TouchPhase::Ended}});
        Frames(20, "the camera moved");
    }

    std::unique_ptr<engine::SdlRenderer> part = engine::SdlRenderer::CreateOffscreen(1280, 720);
    std::unique_ptr<engine::SdlRenderer> whole = engine::SdlRenderer::CreateOffscreen(1280, 720);
    int framesInPart = 0;
};

TEST_F(LevelDrawnInPartTest, EveryModeDrawnInPartShowsTheWholeFrame) {
    ASSERT_TRUE(part && whole);
    for (const NamedMode& m : kModesThatDrawApart) {
        SCOPED_TRACE(m.name);
        StartPlay(m.mode);
        if (HasFatalFailure()) return;
        part->RedrawAll();
        Frames(30, "the play under way");
        framesInPart = 0;

        if (m.mode == GameplayManager::kMosaic) {
            // The player's move there: a tap on one tile and one on another swaps them.
            auto* mosaic = registry().mosaicGamePanelHolder->GetComponent<game::MosaicGameManager>();
            ASSERT_NE(mosaic, nullptr);
            for (int i = 0; i < 600 && !game::MosaicGameManager::gameStarted; ++i) {
                world->Step();
                Draw();
            }
            ASSERT_TRUE(game::MosaicGameManager::gameStarted);
            ASSERT_GE(mosaic->mosaicParts.size(), 2u);
            Press(ScreenOf(mosaic->mosaicParts[0]->gameObject()));
            Frames(1, "the frame after the first tile's tap");
            Press(ScreenOf(mosaic->mosaicParts[1]->gameObject()));
            Frames(1, "the frame after the swap");
            Frames(40, "the tiles gliding");
        } else {
            const game::ObjectProperties* target = FirstTappable();
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(TapObject(target));
            Frames(1, "the frame after the find");
            Frames(25, "the find's animation");
        }

        TapHint();
        Frames(1, "the frame after the hint");
        Frames(40, "the hint shown");

        PinchAndDrag();

        PressBack();
        Frames(1, "the pause pop-up opening");
        Frames(40, "the pause pop-up open");
        PressBack();
        Frames(30, "the play again");
        // The frames held against whole ones were not all drawn whole themselves.
        EXPECT_GT(framesInPart, 0);
    }
}

}  // namespace
