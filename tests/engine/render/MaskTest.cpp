/*
 * Checks that the two masks leave exactly their opening free: the panels around an interface hole
 * and the sprites around a lit circle must meet its edges without gap or overlap. Both tests build
 * the mask, move it afterwards and then read the geometry back, so they also cover the surrounding
 * parts following the move.
 */
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/HoleMask.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Takes corner 0 as the lower left and corner 2 as the one opposite, which describes the whole
// rect only while the element isn't rotated.
Rect WorldRect(const RectTransform* rt) {
    const auto c = rt->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST(MaskTest, HolePanelsAbutTheHoleAndFollowIt) {
    TestWorld w;
    w.input().SetScreen(1920, 1080);
    HoleMask* mask = nullptr;
    w.Build([&](Scene& s) {
        GameObject* canvas = s.CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* hole = canvas->CreateChild<RectTransform>("MaskHole");
        mask = hole->AddComponent<HoleMask>();
        mask->SetHoleSize({300, 200});
    });
    w.Step();
    auto* hole = static_cast<RectTransform*>(mask->transform());
    // Moved after the only step, so the panels must be in their new place without another frame.
    hole->SetAnchoredPosition({-400, 100});
    const Rect h = WorldRect(hole);
    // The hole is placed from the screen's centre: 960 - 400 is its middle, less half its width of
    // 300 gives x = 410, and 540 + 100 less half of 200 gives y = 540.
    EXPECT_EQ(h, (Rect{960 - 400 - 150, 540 + 100 - 100, 300, 200}));

    auto rectOf = [&](const char* name) { return WorldRect(mask->panel(name)->rectTransform()); };
    const Rect left = rectOf("MaskHoleLeft"), right = rectOf("MaskHoleRight");
    const Rect up = rectOf("MaskHoleUp"), down = rectOf("MaskHoleDown");
    EXPECT_FLOAT_EQ(left.xMax(), h.x);
    EXPECT_FLOAT_EQ(right.x, h.xMax());
    EXPECT_FLOAT_EQ(up.y, h.yMax());
    EXPECT_FLOAT_EQ(down.yMax(), h.y);
    // The upper panel is only as wide as the hole, so the corners are left to the side panels and
    // no spot is darkened twice.
    EXPECT_FLOAT_EQ(up.x, h.x);
    EXPECT_FLOAT_EQ(up.width, h.width);
    // The panels reach past the screen on every side.
    EXPECT_LT(left.x, 0);
    EXPECT_GT(right.xMax(), 1920);
    EXPECT_GT(up.yMax(), 1080);
    EXPECT_LT(down.y, 0);
    // They stop presses, the hole lets them through.
    const Vector2 inHole{h.x + 10, h.y + 10};
    for (const char* name : {"MaskHoleLeft", "MaskHoleRight", "MaskHoleUp", "MaskHoleDown"}) {
        EXPECT_TRUE(mask->panel(name)->raycastTarget());
        EXPECT_FALSE(mask->panel(name)->Raycast(inHole)) << name;
    }
    EXPECT_TRUE(mask->panel("MaskHoleLeft")->Raycast({h.x - 5, h.y + 10}));
    // The middle panel is switched on only for a round hole, and it takes no presses, so the hole
    // stays usable.
    EXPECT_FALSE(mask->panel("MaskHoleMiddle")->gameObject()->activeSelf());
    mask->SetRound(true);
    EXPECT_TRUE(mask->panel("MaskHoleMiddle")->gameObject()->activeSelf());
    EXPECT_FALSE(mask->panel("MaskHoleMiddle")->raycastTarget());
}

TEST(MaskTest, FlashlightShadesAbutTheLitCircle) {
    TestWorld w;
    DarknessOverlay* night = nullptr;
    w.Build([&](Scene& s) {
        GameObject* o = s.CreateObject("Flashlight");
        o->SetLayer(9);
        night = o->AddComponent<DarknessOverlay>();
        night->SetRadius(2);
        night->SetSorting("Default", 50);
    });
    // With radius 2 around (4, -1) the light spans x from 2 to 6 and y from -3 to 1, and the
    // shades must begin at exactly these edges.
    night->transform()->SetPosition({4, -1, 0});
    auto bounds = [&](const char* name) { return night->gameObject()->Find(name)->GetComponent<SpriteRenderer>()->bounds(); };
    const Bounds light = bounds("Light");
    render_tests::ExpectNear(light.min(), {2, -3, 0});
    render_tests::ExpectNear(light.max(), {6, 1, 0});
    EXPECT_NEAR(bounds("ShadeLeft").max().x, 2, 1e-4f);
    EXPECT_NEAR(bounds("ShadeRight").min().x, 6, 1e-4f);
    EXPECT_NEAR(bounds("ShadeUp").min().y, 1, 1e-4f);
    EXPECT_NEAR(bounds("ShadeDown").max().y, -3, 1e-4f);
    EXPECT_NEAR(bounds("ShadeUp").min().x, 2, 1e-4f);
    EXPECT_NEAR(bounds("ShadeUp").max().x, 6, 1e-4f);
    SpriteRenderer* shade = night->gameObject()->Find("ShadeLeft")->GetComponent<SpriteRenderer>();
    // Sorting and layer were set on the flashlight alone; its shades must carry the same values to
    // be drawn together with it.
    EXPECT_EQ(shade->sortingOrder(), 50);
    EXPECT_EQ(shade->gameObject()->layer(), 9);
}

}  // namespace
