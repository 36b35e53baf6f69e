// A running level of each mode drawn by the software renderer's fast roads and by its plain
// drawing, which hands every picture to SDL whole: to the eye the same frame.
#include <gtest/gtest.h>

#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelPlayFixture.h"
#include "tests/support/PictureDifference.h"

using namespace play_tests;

namespace {

class LevelLookTest : public LevelPlayFixture {};

TEST_F(LevelLookTest, EveryModeLooksTheSameDrawnTheFastWay) {
    auto fast = engine::SdlRenderer::CreateOffscreen(1280, 720);
    auto plain = engine::SdlRenderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(fast && plain);
    plain->SetPlainDrawing(true);
    for (const NamedMode& m : kModesThatDrawApart) {
        SCOPED_TRACE(m.name);
        StartPlay(m.mode);
        world->StepSeconds(1.5);
        // Twice, so that the second frame draws what the first one prepared.
        fast->RenderFrame(world->engine());
        fast->RenderFrame(world->engine());
        plain->RenderFrame(world->engine());
        const auto d = testing_support::PictureDifference::Of(fast->ReadPixels(), plain->ReadPixels());
        // A frame with the level in it, not an empty one.
        EXPECT_GT(d.litShare, 0.05);
        EXPECT_LT(d.mean, 1.5);
        EXPECT_LT(d.farShare, 0.005);
    }
}

}  // namespace
