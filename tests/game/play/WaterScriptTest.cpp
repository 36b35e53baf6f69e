/*
 * Steps the water script by frames of a chosen length and checks the texture offset after each
 * one. Each case builds its own world, so no offset carries over from the case before. One test
 * gives the water a sprite renderer to receive the offset, the other leaves it out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/WaterScript.h"
#include "tests/support/TestWorld.h"

using game::WaterScript;

namespace {

TEST(WaterScriptTest, TheRipplesScrollAndJumpBackToZeroWhenTheyReachOne) {
    struct Case {
        const char* label;
        float speedX, speedY;
        double frame;                   // seconds per frame
        // Both lists need the same length, as the loop counts by xs and indexes ys with it.
        std::vector<float> xs, ys;      // the offset after each frame
    };
    // An offset grows by speed times frame length: 0.5 at 0.5 s a frame adds 0.25, so the fourth
    // frame reaches 1 and gives 0. Size counts, not sign: y at -0.625 would stand at -1.25 in its
    // second frame and goes to 0.
    const Case cases[] = {
        {"forward", 0.5f, 0, 0.5, {0.25f, 0.5f, 0.75f, 0, 0.25f}, {0, 0, 0, 0, 0}},
        {"backward", -0.25f, 0, 1, {-0.25f, -0.5f, -0.75f, 0, -0.25f}, {0, 0, 0, 0, 0}},
        // Past 1 it is a jump to 0, not a wrap to 0.125.
        {"overshoot", 0.375f, 0, 1, {0.375f, 0.75f, 0, 0.375f}, {0, 0, 0, 0}},
        {"both ways", 0.5f, -0.625f, 1, {0.5f, 0, 0.5f, 0}, {-0.625f, 0, -0.625f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TestWorld world;
        WaterScript* water = nullptr;
        engine::SpriteRenderer* renderer = nullptr;
        world.Build([&](engine::Scene& scene) {
            engine::GameObject* sea = scene.CreateObject("Water");
            renderer = sea->AddComponent<engine::SpriteRenderer>();
            water = sea->AddComponent<WaterScript>();
            water->WaveSpeedX = c.speedX;
            water->WaveSpeedY = c.speedY;
        });
        for (size_t i = 0; i < c.xs.size(); ++i) {
            SCOPED_TRACE(i);
            world.Step(c.frame);
            // Read from the material too, so a script that counts without passing its offset on
            // fails here.
            const engine::Vector2 applied = renderer->material().GetTextureOffset(WaterScript::kWaterLayer);
            EXPECT_FLOAT_EQ(applied.x, c.xs[i]);
            EXPECT_FLOAT_EQ(applied.y, c.ys[i]);
            EXPECT_FLOAT_EQ(water->offset().x, c.xs[i]);
            EXPECT_FLOAT_EQ(water->offset().y, c.ys[i]);
        }
    }
}

TEST(WaterScriptTest, WithoutARendererTheWaterOnlyCounts) {
    testing_support::TestWorld world;
    WaterScript* water = nullptr;
    world.Build([&](engine::Scene& scene) {
        water = scene.CreateObject("Water")->AddComponent<WaterScript>();
        water->WaveSpeedX = 0.5f;
    });
    world.Step(0.5);
    EXPECT_FLOAT_EQ(water->offset().x, 0.25f);
}

}  // namespace
