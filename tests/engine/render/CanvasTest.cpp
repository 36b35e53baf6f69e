/*
 * Checks how a canvas scales to the screen, places its elements in overlay and camera mode, orders
 * itself among other canvases and gathers and hit-tests its graphics. Most layout tests share
 * BuildCanvas, which makes a main camera and a canvas with a corner and a centre element, then
 * steps the world once. After that they change a setting and read positions back: mode and match
 * changes are expected to show at once, while a screen resize or a camera move is followed by
 * another step. Overlay positions are in pixels and camera-mode positions in scene units, so
 * expected values change with the mode.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using render_tests::ExpectNear;
using testing_support::TestWorld;

namespace {

// The cast is unchecked, so pass only objects created with a RectTransform; a plain CreateObject
// would make this undefined behaviour.
RectTransform* Rt(GameObject* o) { return static_cast<RectTransform*>(o->transform()); }

// A match of 0 follows the width and 1 the height. The size is in canvas units, that is, the
// screen's pixels divided by the scale.
struct ScalingCase {
    int width, height;
    float match;
    float scale;
    Vector2 size;
};

// The blend is a geometric mean, not an average. For 2560 x 1080 the ratios to 1920 x 1080 are
// 1.3333 and 1, so a match of 0.5 gives sqrt(1.3333 * 1) = 1.1547, where an average would give
// 1.1667. The canvas is then 2560 / 1.1547 = 2217 units wide.
const ScalingCase kScaling[] = {
    {1920, 1080, 0.5f, 1.0f, {1920, 1080}},
    {1280, 720, 0.5f, 2.0f / 3.0f, {1920, 1080}},
    {3840, 2160, 0.5f, 2.0f, {1920, 1080}},
    // Wider than the reference: the blend gives a wider, slightly shorter canvas.
    {2560, 1080, 0.5f, 1.1547005f, {2217.025f, 935.307f}},
    {2560, 1080, 1.0f, 1.0f, {2560, 1080}},
    {2560, 1080, 0.0f, 4.0f / 3.0f, {1920, 810}},
    {1024, 768, 0.5f, 0.6158403f, {1662.769f, 1247.077f}},
};

// Borrowed pointers into the scene that BuildCanvas fills; the TestWorld has to outlive them.
struct CanvasScene {
    Canvas* canvas = nullptr;
    RectTransform* corner = nullptr;  // anchored at the upper right, pivot in its corner
    RectTransform* centre = nullptr;
    Camera* camera = nullptr;
};

// No reference resolution, match or render mode is set, so callers rely on the canvas defaults:
// 1920 x 1080, a match of 0.5 and overlay. The camera sits off the origin so that a mix-up of
// canvas and world coordinates shows in the results.
CanvasScene BuildCanvas(TestWorld& w, int width, int height) {
    CanvasScene c;
    w.input().SetScreen(width, height);
    w.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({3, 2, -10});
        c.camera = cam->AddComponent<Camera>();
        GameObject* root = s.CreateObject<RectTransform>("Canvas");
        c.canvas = root->AddComponent<Canvas>();
        GameObject* corner = root->CreateChild<RectTransform>("Corner");
        c.corner = Rt(corner);
        // With both anchors on the same point, the size delta is the element's full size. With the
        // pivot at its upper right too, its corner lies exactly on the canvas corner at any scale.
        c.corner->SetAnchors({1, 1}, {1, 1});
        c.corner->SetPivot({1, 1});
        c.corner->SetSizeDelta({100, 50});
        c.centre = Rt(root->CreateChild<RectTransform>("Centre"));
    });
    w.Step();
    return c;
}

// World corner 2 is the upper right and 0 the lower left. At 1280 x 720 the scale is 2/3, so the
// 100 x 50 element covers 66.7 x 33.3 pixels and its lower left is at (1213.3, 686.7).
TEST(CanvasTest, ReferenceResolutionScalesToTheScreen) {
    for (const auto& c : kScaling) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        TestWorld w;
        CanvasScene s = BuildCanvas(w, c.width, c.height);
        s.canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectNear(s.canvas->size(), c.size, 0.01f);
        ExpectNear(s.canvas->rectTransform()->size(), c.size, 0.01f);
        // Overlay: the corner element's corner is the screen's corner, in pixels.
        ExpectNear(s.corner->GetWorldCorners()[2], {float(c.width), float(c.height), 0}, 0.01f);
        ExpectNear(s.corner->GetWorldCorners()[0],
                   {c.width - 100 * c.scale, c.height - 50 * c.scale, 0}, 0.01f);
    }
}

// The step after the resize lets the canvas lay itself out again. An element anchored to the
// middle then lands on half the new screen, (1280, 540).
TEST(CanvasTest, FollowsAScreenResize) {
    TestWorld w;
    CanvasScene s = BuildCanvas(w, 1280, 720);
    w.input().SetScreen(2560, 1080);
    w.Step();
    ExpectNear(s.canvas->size(), {2217.025f, 935.307f}, 0.01f);
    ExpectNear(s.corner->GetWorldCorners()[2], {2560, 1080, 0}, 0.01f);
    ExpectNear(s.centre->position(), {1280, 540, 0}, 0.01f);
}

// Follows one element through a mode switch. The scene point is 2 units left of the camera and 3
// below it, at 72 pixels per unit, so it appears at pixel (640 - 144, 360 - 216) = (496, 144). In
// canvas units that is (-216, -324) from the centre.
TEST(CanvasTest, CameraModeSwitchedAtRunTimePutsElementsInSceneSpace) {
    TestWorld w;
    CanvasScene s = BuildCanvas(w, 1280, 720);
    const Vector3 sceneObject{1, -1, 0};

    // Overlay: UI world positions are screen pixels.
    const Vector2 screen = s.camera->WorldToScreenPoint(sceneObject).xy();
    s.centre->SetAnchoredPosition(s.canvas->ScreenToCanvasPosition(screen));
    ExpectNear(s.centre->position().xy(), screen, 0.01f);

    // Camera space with no camera set: the main camera, the canvas plane 100 in front of it.
    s.canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(s.canvas->EffectiveCamera(), s.camera);
    ExpectNear(s.centre->position(), {1, -1, 90});
    ExpectNear(s.corner->GetWorldCorners()[2], {3 + 5 * 16.0f / 9.0f, 7, 90});
    ExpectNear(s.canvas->WorldToScreenPoint(s.centre->position()), screen, 0.01f);
    ExpectNear(s.canvas->ScreenToWorldPoint(screen), {1, -1, 90});

    // The camera moves: the canvas moves with it once laid out again.
    s.camera->transform()->SetPosition({0, 0, -10});
    w.Step();
    ExpectNear(s.corner->GetWorldCorners()[2], {5 * 16.0f / 9.0f, 5, 90});

    s.canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
    ExpectNear(s.corner->GetWorldCorners()[2], {1280, 720, 0}, 0.01f);
}

// Canvas positions are measured from the centre. Viewport (0.75, 0.25) is a quarter of 1920 to the
// right and a quarter of 1080 down, giving (480, -270); screen input is first divided by the scale
// of 2/3.
TEST(CanvasTest, ViewportAndScreenToCanvasPositions) {
    TestWorld w;
    CanvasScene s = BuildCanvas(w, 1280, 720);
    ExpectNear(s.canvas->ViewportToCanvasPosition({0.75f, 0.25f}), {480, -270});
    ExpectNear(s.canvas->ViewportToCanvasPosition({0.5f, 0.5f}), {0, 0});
    ExpectNear(s.canvas->ScreenToCanvasPosition({1280, 0}), {960, -540});
    ExpectNear(s.canvas->CanvasPositionToScreen({960, -540}), {1280, 0});

    // A camera canvas on a split camera covers only that camera's half.
    s.camera->SetRect({0.5f, 0, 0.5f, 1});
    s.canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(s.canvas->pixelRect(), (Rect{640, 0, 640, 720}));
    ExpectNear(s.canvas->ScreenToCanvasPosition({960, 360}), {0, 0});
    ExpectNear(s.canvas->CanvasPositionToScreen(s.canvas->ViewportToCanvasPosition({1, 1})), {1280, 720}, 0.01f);
}

// Camera canvases draw before overlays whatever their sorting order, so the one with 100 comes
// first and the overlays follow as 0, 5 and 10. The nested canvas that does not override is absent
// from the list, because it draws as part of its root.
TEST(CanvasTest, LayersOrderAndNestedCanvases) {
    TestWorld w;
    Canvas *hud = nullptr, *popup = nullptr, *inner = nullptr, *overlay = nullptr, *world = nullptr;
    Graphic *a = nullptr, *b = nullptr, *c = nullptr, *hidden = nullptr, *d = nullptr;
    w.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        GameObject* h = s.CreateObject<RectTransform>("HUD");
        hud = h->AddComponent<Canvas>();
        a = AddGraphic<Graphic>(*h->CreateChild<RectTransform>("A"));
        GameObject* p = h->CreateChild<RectTransform>("Popup");
        popup = p->AddComponent<Canvas>();
        popup->SetOverrideSorting(true);
        popup->SetSortingOrder(10);
        d = AddGraphic<Graphic>(*p->CreateChild<RectTransform>("D"));
        GameObject* in = h->CreateChild<RectTransform>("Inner");
        inner = in->AddComponent<Canvas>();
        inner->SetSortingOrder(99);  // ignored: it does not override
        b = AddGraphic<Graphic>(*in);
        GameObject* off = in->CreateChild<RectTransform>("Off");
        hidden = AddGraphic<Graphic>(*off);
        // An object switched off contributes no graphic, so this one must be missing from what the
        // HUD collects.
        off->SetActive(false);
        c = AddGraphic<Graphic>(*h->CreateChild<RectTransform>("C"));
        GameObject* o = s.CreateObject<RectTransform>("Overlay");
        overlay = o->AddComponent<Canvas>();
        overlay->SetSortingOrder(5);
        GameObject* wc = s.CreateObject<RectTransform>("WorldUi");
        world = wc->AddComponent<Canvas>();
        world->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        world->SetSortingOrder(100);
    });
    (void)hidden;
    EXPECT_EQ(Canvas::DrawingOrder(), (std::vector<Canvas*>{world, hud, overlay, popup}));
    EXPECT_EQ(inner->sortingCanvas(), hud);
    EXPECT_EQ(popup->sortingCanvas(), popup);
    EXPECT_EQ(inner->rootCanvas(), hud);

    std::vector<Graphic*> graphics;
    // Graphics come in hierarchy order, passing through the inner canvas, whose graphic falls
    // between A and C. The popup's graphic is left out because an overriding canvas collects its
    // own. The vector is cleared before it is used again, so each check sees a single canvas's
    // graphics.
    hud->CollectGraphics(graphics);
    EXPECT_EQ(graphics, (std::vector<Graphic*>{a, b, c}));
    graphics.clear();
    popup->CollectGraphics(graphics);
    EXPECT_EQ(graphics, std::vector<Graphic*>{d});

    // A switched-off canvas hides its tree, the overriding canvas inside it too.
    hud->SetEnabled(false);
    EXPECT_EQ(Canvas::DrawingOrder(), (std::vector<Canvas*>{world, overlay}));
    EXPECT_TRUE(overlay->raycastEnabled());
}

// AddGraphic refuses a second graphic by returning null and adding nothing, so callers have to
// check the result.
TEST(CanvasTest, OneGraphicPerObject) {
    TestWorld w;
    w.ExpectError("already has a graphic");
    GameObject* slot = w.engine().CreateObject<RectTransform>("Slot");
    Graphic* first = AddGraphic<Graphic>(*slot);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AddGraphic<Graphic>(*slot), nullptr);
    EXPECT_EQ(slot->GetComponents<Graphic>().size(), 1u);

    // Removed at once, the slot takes another.
    w.engine().DestroyImmediate(first);
    EXPECT_NE(AddGraphic<Graphic>(*slot), nullptr);

    // Added past the guard, the second stays switched off.
    Graphic* sneaked = slot->AddComponent<Graphic>();
    EXPECT_FALSE(sneaked->enabled());
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "already has a graphic"));
}

// The element's lower left is at pixel (1213.3, 686.7), so (1214, 688) is only just inside, while
// x = 1200 and y = 680 each miss on one axis.
TEST(CanvasTest, GraphicRaycastThroughEitherMode) {
    TestWorld w;
    CanvasScene s = BuildCanvas(w, 1280, 720);
    Graphic* g = AddGraphic<Graphic>(*s.corner->gameObject());
    // The corner element covers the top-right 100 x 50 canvas units: 66.7 x 33.3 pixels.
    EXPECT_TRUE(g->Raycast({1270, 710}));
    EXPECT_TRUE(g->Raycast({1214, 688}));
    EXPECT_FALSE(g->Raycast({1200, 710}));
    EXPECT_FALSE(g->Raycast({1270, 680}));
    // Raycast still takes screen pixels after the switch, even though the element's world corners
    // are now in scene units, so the same points must hit and miss as before.
    s.canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(g->Raycast({1270, 710}));
    EXPECT_FALSE(g->Raycast({1200, 710}));
}

}  // namespace
