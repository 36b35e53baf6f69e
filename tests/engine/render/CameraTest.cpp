/*
 * Checks how a camera converts points between screen, viewport and world space, which camera
 * counts as the main one, in what order cameras draw and which layers they admit. The conversion
 * and culling tests start from MakeSplitCamera, while the others build their own scenes inside a
 * TestWorld. Camera::main(), allCameras() and DrawingOrder() are static, so the exact results
 * expected here hold only if no camera outlives the world that created it.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using render_tests::ExpectNear;
using testing_support::TestWorld;

namespace {

// One point written in three spaces. The z of screen and viewport is the distance in front of the
// camera, so with the camera at z = -10 a depth of 110 is world z 100.
struct ConversionCase {
    const char* what;
    Vector3 screen;
    Vector3 viewport;
    Vector3 world;
};

// A camera at (2, 1, -10), orthographic size 5, drawing the right half of a 1280 x 720 screen:
// its viewport is 640 x 720 pixels starting at x = 640, so it shows 8.889 x 10 world units.
constexpr float kHalfWidth = 5.0f * 640.0f / 720.0f;

// Worked through for "a quarter in": x is 640 + 0.25 * 640 = 800 and y is 0.75 * 720 = 540. In the
// world that is 2 - 0.25 * 8.889 across and 1 + 0.25 * 10 = 3.5 up. The row left of the viewport
// gives x = (320 - 640) / 640 = -0.5, which shows that conversions are not clamped to 0..1.
const ConversionCase kConversions[] = {
    {"viewport centre", {960, 360, 10}, {0.5f, 0.5f, 10}, {2, 1, 0}},
    {"viewport lower left", {640, 0, 0}, {0, 0, 0}, {2 - kHalfWidth, -4, -10}},
    {"viewport upper right, deep", {1280, 720, 100}, {1, 1, 100}, {2 + kHalfWidth, 6, 90}},
    {"left of the viewport: the other camera's half", {320, 180, 10}, {-0.5f, 0.25f, 10}, {2 - 2 * kHalfWidth, -1.5f, 0}},
    {"a quarter in", {800, 540, 110}, {0.25f, 0.75f, 110}, {2 - kHalfWidth / 2, 3.5f, 100}},
};

// Neither the projection nor the size is set, so the table's figures rest on a new camera being
// orthographic with size 5. The returned pointer is valid only while the world lives.
Camera* MakeSplitCamera(TestWorld& w) {
    Camera* camera = nullptr;
    w.input().SetScreen(1280, 720);
    w.Build([&](Scene& s) {
        GameObject* o = s.CreateObject("SecondCamera");
        o->transform()->SetPosition({2, 1, -10});
        camera = o->AddComponent<Camera>();
        camera->SetRect({0.5f, 0, 0.5f, 1});
    });
    w.Step();
    return camera;
}

// Results in pixels get a looser tolerance because one world unit spans 720 / 10 = 72 pixels,
// which magnifies rounding error by the same factor.
TEST(CameraTest, ConversionsRespectViewportRectAndDepth) {
    TestWorld w;
    Camera* camera = MakeSplitCamera(w);
    EXPECT_NEAR(camera->aspect(), 640.0f / 720.0f, 1e-5f);
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.what);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera->ScreenToViewportPoint(c.screen), c.viewport);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.screen, 1e-2f);
    }
}

// The camera's right half is worked out again from the current target: 960 x 1080 at x = 960 on
// the larger screen, then 128 x 128 at x = 128 in the 256 x 128 texture. The middle of either must
// still land on the camera's own x and y.
TEST(CameraTest, ConversionsFollowTheScreenSizeAndTargetTexture) {
    TestWorld w;
    Camera* camera = MakeSplitCamera(w);
    w.input().SetScreen(1920, 1080);
    w.Step();
    EXPECT_EQ(camera->pixelRect(), (Rect{960, 0, 960, 1080}));
    ExpectNear(camera->ScreenToWorldPoint({1440, 540, 10}), {2, 1, 0});

    // A texture camera measures its viewport in the texture's pixels, not the screen's.
    camera->SetTargetTexture(RenderTexture::Create(256, 128));
    EXPECT_EQ(camera->pixelRect(), (Rect{128, 0, 128, 128}));
    ExpectNear(camera->ScreenToWorldPoint({192, 64, 10}), {2, 1, 0});
    EXPECT_FLOAT_EQ(camera->worldUnitsPerPixel(), 10.0f / 128.0f);
}

// Among tagged cameras the one created first wins, and deactivating its object or disabling the
// component takes a camera out of the running. The second camera stays disabled from midway on,
// which is why destroying the first leaves no main camera at the end.
TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    TestWorld w;
    Camera *untagged = nullptr, *first = nullptr, *second = nullptr;
    w.Build([&](Scene& s) {
        untagged = s.CreateObject("TextureCamera")->AddComponent<Camera>();
        GameObject* a = s.CreateObject("Main Camera");
        a->SetTag("MainCamera");
        first = a->AddComponent<Camera>();
        GameObject* b = s.CreateObject("Other Main");
        b->SetTag("MainCamera");
        second = b->AddComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});

    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    w.engine().DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

// The texture camera comes first although its depth of 10 is the highest, since having a target
// texture outranks depth. The two cameras at depth -1 keep their creation order.
TEST(CameraTest, TextureCamerasDrawFirstThenByDepth) {
    TestWorld w;
    Camera *ui = nullptr, *main = nullptr, *texture = nullptr, *second = nullptr;
    w.Build([&](Scene& s) {
        ui = s.CreateObject("InterfaceCamera")->AddComponent<Camera>();
        ui->SetDepth(5);
        main = s.CreateObject("Main Camera")->AddComponent<Camera>();
        main->SetDepth(-1);
        texture = s.CreateObject("TextureCamera")->AddComponent<Camera>();
        texture->SetDepth(10);
        texture->SetTargetTexture(RenderTexture::Create(64, 64));
        second = s.CreateObject("SecondCamera")->AddComponent<Camera>();
        second->SetDepth(-1);
    });
    EXPECT_EQ(Camera::DrawingOrder(), (std::vector<Camera*>{texture, main, second, ui}));
}

TEST(CameraTest, CullingMaskAdmitsLayersByBit) {
    TestWorld w;
    Camera* camera = MakeSplitCamera(w);
    EXPECT_TRUE(camera->SeesLayer(0));
    EXPECT_TRUE(camera->SeesLayer(31));
    camera->SetCullingMask(1u << 9);
    EXPECT_TRUE(camera->SeesLayer(9));
    EXPECT_FALSE(camera->SeesLayer(10));
    EXPECT_FALSE(camera->SeesLayer(0));
    // A layer outside 0 to 31 has no bit in the mask and must give false. Shifting a 32-bit value
    // by such an amount would be undefined behaviour in C++.
    EXPECT_FALSE(camera->SeesLayer(32));
    EXPECT_FALSE(camera->SeesLayer(-1));
}

}  // namespace
