// A running level of each mode drawn by the software renderer's fast roads and by its plain
// drawing, which hands every picture to SDL whole: to the eye the same frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelPlayFixture.h"

using namespace play_tests;

namespace {

class LevelLookTest : public LevelPlayFixture {};

TEST_F(LevelLookTest, EveryModeLooksTheSameDrawnTheFastWay) {
    const struct {
        int mode;
        const char* name;
    } modes[] = {{0, "Classic"},
                 {GameplayManager::kNightMode, "Night Mode"},
                 {GameplayManager::kMosaic, "Mosaic"},
                 {GameplayManager::kPictureParts, "Picture Parts"},
                 {GameplayManager::kFindTheDifference, "Find The Difference"}};
    auto fast = engine::SdlRenderer::CreateOffscreen(1280, 720);
    auto plain = engine::SdlRenderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(fast && plain);
    plain->SetPlainDrawing(true);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        StartPlay(m.mode);
        world->StepSeconds(1.5);
        // Twice, so that the second frame draws what the first one prepared.
        fast->RenderFrame(world->engine());
        fast->RenderFrame(world->engine());
        plain->RenderFrame(world->engine());
        const auto a = fast->ReadPixels(), b = plain->ReadPixels();
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        size_t far = 0, lit = 0;
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            int worst = 0;
            for (size_t k = 0; k < 3; ++k) {
                const int d = std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
                sum += d;
                worst = std::max(worst, d);
            }
            far += worst > 40;
            lit += b.rgba[i] + b.rgba[i + 1] + b.rgba[i + 2] > 60;
        }
        const double pixels = static_cast<double>(a.rgba.size() / 4);
        // A frame with the level in it, not an empty one.
        EXPECT_GT(static_cast<double>(lit) / pixels, 0.05);
        EXPECT_LT(sum / (pixels * 3), 1.5);
        EXPECT_LT(static_cast<double>(far) / pixels, 0.005);
    }
}

}  // namespace
