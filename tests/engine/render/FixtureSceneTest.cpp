#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/DarknessOverlay.h"
#include "engine/render/HoleMask.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "tests/engine/render/KitchenFixture.h"
#include "tests/engine/render/OffscreenWorld.h"

using namespace engine;
using render_tests::AddCamera;
using render_tests::AddCanvas;
using render_tests::AddElement;
using render_tests::OffscreenWorld;
using render_tests::Kitchen;
using render_tests::BuildKitchen;
using namespace render_tests;

namespace {

TEST(FixtureSceneTest, KitchenRendersToPictures) {
    const auto folder = render_tests::ScreensFolder();
    {
        OffscreenWorld w(1280, 720);
        Kitchen k;
        w.Build([&](Scene& s) { BuildKitchen(s, k, false); });
        w.engine().FindFirst<ParticleSystem>()->Simulate(0.35f);
        w.Draw();
        const auto path = folder / "kitchen.png";
        ASSERT_TRUE(w.renderer().SavePng(path.string()));
        EXPECT_GT(std::filesystem::file_size(path), 20000u);
        // The magnifier shows this frame's texture camera: something, not black.
        EXPECT_GT(Brightness(w.At(1240, 360 - 75 + 10)), 60);
    }
    {
        OffscreenWorld w(1280, 720);
        Kitchen k;
        w.Build([&](Scene& s) { BuildKitchen(s, k, true); });
        // The tutorial hole goes over the hint button, wherever the canvas put it.
        const Vector3 button = k.hintButton->position();
        k.tutorial->transform()->SetPosition(button);
        w.engine().FindFirst<ParticleSystem>()->Simulate(0.35f);
        w.Draw();
        const auto path = folder / "kitchen_masks.png";
        ASSERT_TRUE(w.renderer().SavePng(path.string()));
        // The flashlight's circle is lit, its shade is dark (both under the tutorial's mask).
        const Vector3 light = k.camera->WorldToScreenPoint({3.4f, 1.6f, 0});
        const Vector3 shade = k.camera->WorldToScreenPoint({-3.4f, 0.5f, 0});
        EXPECT_GT(Brightness(w.At(int(light.x), 720 - int(light.y))), 3 * Brightness(w.At(int(shade.x), 720 - int(shade.y))));
        // The hint button shows through the tutorial's hole at full brightness.
        const Color32 inHole = w.At(int(button.x), 720 - int(button.y) - 20);
        const Color32 beside = w.At(int(button.x) - 150, 720 - int(button.y));
        EXPECT_GT(Brightness(inHole), 2 * Brightness(beside) + 30);
    }
}

TEST(FixtureSceneTest, SpotTheDifferenceSplitScreen) {
    OffscreenWorld w(1280, 720);
    Kitchen k;
    w.Build([&](Scene& s) {
        BuildKitchen(s, k, false);
        k.camera->SetRect({0, 0, 0.5f, 1});
        k.camera->SetCullingMask(~(1u << 10));
        Camera* second = AddCamera(s, "SecondCamera", {0, 0, -10}, {0.1f, 0.1f, 0.12f, 1}, false);
        second->SetOrthographicSize(5.4f);
        second->SetRect({0.5f, 0, 0.5f, 1});
        second->SetCullingMask(~(1u << 9));
        // The difference: the cheese is on layer 9 (left picture only), a lemon on layer 10
        // (right picture only).
        k.objects[4]->gameObject()->SetLayer(9);
        auto* extra = s.CreateObject("Difference")->AddComponent<SpriteRenderer>();
        extra->transform()->SetPosition({-2.0f, -3.2f, 0});
        TextureRef lemon = LoadPicture("Level1/objects/lemon");
        extra->SetSprite(Sprite::FromTexture(lemon ? lemon : PaintedObject({240, 230, 60, 255})));
        extra->gameObject()->SetLayer(10);
    });
    w.Draw();
    ASSERT_TRUE(w.renderer().SavePng((render_tests::ScreensFolder() / "kitchen_split.png").string()));
    // The same world point lands 640 pixels apart in the two halves; the lemon shows on the
    // right only, the rest of the picture is the same.
    Camera* second = w.engine().Find("SecondCamera")->GetComponent<Camera>();
    auto pixelAt = [&](Camera* c, Vector3 world) {
        const Vector3 p = c->WorldToScreenPoint(world);
        return w.At(int(p.x), 720 - 1 - int(p.y));
    };
    EXPECT_NEAR(second->WorldToScreenPoint({1, 1, 0}).x - k.camera->WorldToScreenPoint({1, 1, 0}).x, 640, 0.5f);
    EXPECT_NE(pixelAt(k.camera, {-2.0f, -3.2f, 0}), pixelAt(second, {-2.0f, -3.2f, 0}));
    EXPECT_EQ(pixelAt(k.camera, {-3.0f, 0.5f, 0}), pixelAt(second, {-3.0f, 0.5f, 0}));
}

}  // namespace
