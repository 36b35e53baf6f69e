/*
 * Checks how a rectangle's place and size follow from its parent's rectangle, its anchors, its
 * pivot and two stored values, the anchored position and the size delta. The tests write one side
 * of that relation, such as offsets, a local or world position or a wanted size, and read the
 * other back. Most values are read straight after a write with no frame stepped between, so the
 * layout must be up to date on each read. The last test goes on to screen points, which also need
 * a canvas and a known screen size.
 */
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using render_tests::ExpectNear;
using testing_support::TestWorld;

namespace {

// The first group of vectors is written to the child, the rest is what must be read back. Offsets
// are measured from the anchors to the rectangle's corners: offsetMin = anchoredPosition -
// sizeDelta * pivot, and offsetMax - offsetMin = sizeDelta.
struct AnchorCase {
    const char* what;
    Vector2 parentPivot;  // parent is 400 x 200 at the origin
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 size;           // expected rectangle size
    Vector2 localPosition;  // expected pivot place in the parent
    Vector2 offsetMin, offsetMax;
    Vector2 lowerLeftWorld;  // expected world corner, parent placed at (1000, 500)
};

// The right column, traced: its anchors span a quarter of 400, so it is 100 wide, and 200 - 20 =
// 180 high. The pivot lies at 0.875 of the parent's width, -200 + 350 = 150, and at its top, 100.
// The lower left corner is then 1000 + 150 - 50 = 1100 and 500 + 100 - 180 = 420.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30},
     {50, 30}, {10, 20}, {-15, 5}, {35, 35}, {985, 505}},
    {"stretched with a margin", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10},
     {380, 190}, {0, 0}, {10, 5}, {-10, -5}, {810, 405}},
    {"lower-left corner", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50},
     {50, 50}, {-195, -95}, {5, 5}, {55, 55}, {805, 405}},
    {"upper-right corner, pivot in the corner", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20},
     {20, 20}, {190, 90}, {-30, -30}, {-10, -10}, {1170, 570}},
    {"bar across the middle", {0.5f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, -30}, {0, 40},
     {400, 40}, {0, -30}, {0, -30}, {0, 10}, {800, 470}},
    {"parent pivot in its corner", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10},
     {10, 10}, {200, 100}, {-5, -5}, {5, 5}, {1195, 595}},
    {"right column, pivot top", {0.5f, 0.5f}, {0.75f, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, -20},
     {100, 180}, {150, 100}, {0, 20}, {0, 0}, {1100, 420}},
};

TEST(RectTransformTest, AnchorsPivotAndOffsets) {
    for (const auto& c : kAnchorCases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        RectTransform *parent = nullptr, *child = nullptr;
        w.Build([&](Scene& s) {
            GameObject* p = s.CreateObject<RectTransform>("Panel");
            parent = static_cast<RectTransform*>(p->transform());
            child = static_cast<RectTransform*>(p->CreateChild<RectTransform>("Element")->transform());
        });
        // The pivot decides where the parent's rectangle lies around its position: with a corner
        // pivot the parent reaches from (1000, 500) to (1400, 700), with a centred one from (800,
        // 400) to (1200, 600).
        parent->SetPivot(c.parentPivot);
        parent->SetSizeDelta({400, 200});
        parent->SetPosition({1000, 500, 0});
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);

        ExpectNear(child->size(), c.size);
        ExpectNear(child->localPosition(), Vector3{c.localPosition.x, c.localPosition.y, 0});
        ExpectNear(child->offsetMin(), c.offsetMin);
        ExpectNear(child->offsetMax(), c.offsetMax);
        // Corner 0 is the lower left and corner 2 the upper right; the parent is neither scaled
        // nor turned, so they differ by exactly the size.
        ExpectNear(child->GetWorldCorners()[0], Vector3{c.lowerLeftWorld.x, c.lowerLeftWorld.y, 0});
        ExpectNear(child->GetWorldCorners()[2], Vector3{c.lowerLeftWorld.x + c.size.x, c.lowerLeftWorld.y + c.size.y, 0});

        // Writing the offsets back reproduces the same placement.
        const Vector2 pos = child->anchoredPosition(), delta = child->sizeDelta();
        // Both stored values are spoilt first, so a match afterwards can come from the offsets
        // alone. The second offset write must leave the first offset where it was.
        child->SetAnchoredPosition({0, 0});
        child->SetSizeDelta({1, 1});
        child->SetOffsetMin(c.offsetMin);
        child->SetOffsetMax(c.offsetMax);
        ExpectNear(child->anchoredPosition(), pos);
        ExpectNear(child->sizeDelta(), delta);
    }
}

TEST(RectTransformTest, ParentResizeMovesStretchedDescendants) {
    TestWorld w;
    RectTransform *panel = nullptr, *header = nullptr, *icon = nullptr;
    w.Build([&](Scene& s) {
        GameObject* p = s.CreateObject<RectTransform>("Panel");
        panel = static_cast<RectTransform*>(p->transform());
        GameObject* h = p->CreateChild<RectTransform>("Header");
        header = static_cast<RectTransform*>(h->transform());
        icon = static_cast<RectTransform*>(h->CreateChild<RectTransform>("Icon")->transform());
    });
    panel->SetSizeDelta({400, 200});
    header->SetAnchors({0, 1}, {1, 1});  // a strip along the top
    header->SetPivot({0.5f, 1});
    // Along a stretched axis the size delta is added to the span of the anchors, so 0 means as
    // wide as the panel; the anchors meet vertically, so 50 is the height itself.
    header->SetSizeDelta({0, 50});
    icon->SetAnchors({1, 0.5f}, {1, 0.5f});  // at the strip's right end
    icon->SetSizeDelta({20, 20});
    // The panel's right edge is at 200, and the strip's middle lies 25 below the panel's top at
    // 100.
    ExpectNear(icon->position(), {200, 75, 0});

    panel->SetSizeDelta({800, 300});
    ExpectNear(header->size(), {800, 50});
    ExpectNear(header->position(), {0, 150, 0});
    // The icon was not touched: its place comes through the header from the new panel size, 800 /
    // 2 = 400 and 150 - 25 = 125.
    ExpectNear(icon->position(), {400, 125, 0});
}

TEST(RectTransformTest, WritingLocalOrWorldPositionMovesTheAnchoredPosition) {
    TestWorld w;
    RectTransform *panel = nullptr, *child = nullptr;
    w.Build([&](Scene& s) {
        GameObject* p = s.CreateObject<RectTransform>("Panel");
        panel = static_cast<RectTransform*>(p->transform());
        child = static_cast<RectTransform*>(p->CreateChild<RectTransform>("Pop-up")->transform());
    });
    panel->SetSizeDelta({400, 200});
    panel->SetLocalScale({2, 2, 1});
    child->SetAnchors({0, 0}, {0, 0});
    // The anchor is the panel's lower left corner, (-200, -100) in local terms, so this lies (50,
    // 50) from it. The depth passes through unchanged.
    child->SetLocalPosition({-150, -50, 3});
    ExpectNear(child->anchoredPosition(), {50, 50});
    EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);

    child->SetPosition({100, 40, 0});  // through the doubled parent: local (50, 20)
    // Measured from the anchor at (-200, -100), local (50, 20) becomes (250, 120). The panel's
    // scale does not enter the anchored position, which is in the parent's own units.
    ExpectNear(child->anchoredPosition(), {250, 120});
    ExpectNear(child->position(), {100, 40, 0});

    // Re-parenting with the world placement kept keeps the world position, in the new terms.
    GameObject* other = w.engine().CreateObject<RectTransform>("Other");
    auto* otherRect = static_cast<RectTransform*>(other->transform());
    otherRect->SetSizeDelta({100, 100});
    otherRect->SetPosition({60, 0, 0});
    child->gameObject()->SetParent(other, true);
    ExpectNear(child->position(), {100, 40, 0});
    // World (100, 40) is (40, 40) from the centre of Other, whose lower left corner is at (-50,
    // -50).
    ExpectNear(child->anchoredPosition(), {90, 90});  // anchored at the lower left of Other
}

TEST(RectTransformTest, SizeWithCurrentAnchorsIgnoresTheStretch) {
    TestWorld w;
    RectTransform *panel = nullptr, *child = nullptr;
    w.Build([&](Scene& s) {
        GameObject* p = s.CreateObject<RectTransform>("Panel");
        panel = static_cast<RectTransform*>(p->transform());
        child = static_cast<RectTransform*>(p->CreateChild<RectTransform>("Bar")->transform());
    });
    panel->SetSizeDelta({400, 200});
    child->SetAnchors({0.25f, 0}, {0.75f, 1});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    ExpectNear(child->size(), {300, 50});
    // The anchors span 200 x 200 of the panel, so the delta makes up the difference: 300 - 200 =
    // 100 and 50 - 200 = -150. A negative delta is a normal value here.
    ExpectNear(child->sizeDelta(), {100, -150});
}

}  // namespace

namespace {

// A slot shrunk to nothing by its departing animation must not catch presses meant for what lies
// under it: an element of no area contains no point of the screen.
TEST(RectTransformTest, AnElementSquashedFlatContainsNoScreenPoint) {
    TestWorld w;
    RectTransform* element = nullptr;
    w.input().SetScreen(1920, 1080);
    w.Build([&](Scene& s) {
        GameObject* root = s.CreateObject<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        element = static_cast<RectTransform*>(root->CreateChild<RectTransform>("Slot")->transform());
    });
    element->SetSizeDelta({200, 200});
    // Lets the scripted screen size reach the input before the canvas is asked about screen
    // points.
    w.Step();
    // The slot is 200 wide around the middle of the screen, so it covers x 860..1060 and y
    // 440..640.
    const Vector2 centre{960, 540}, far{100, 100};
    EXPECT_TRUE(element->ContainsScreenPoint(centre));
    EXPECT_FALSE(element->ContainsScreenPoint(far));
    // Flat on both axes and on each one alone: with a single zero the slot is a line through the
    // centre point, and its transform still has no inverse to take a screen point back into it.
    for (const Vector3 scale : {Vector3{0, 0, 1}, Vector3{0, 1, 1}, Vector3{1, 0, 1}}) {
        element->SetLocalScale(scale);
        EXPECT_FALSE(element->ContainsScreenPoint(centre)) << scale.x << " " << scale.y;
        EXPECT_FALSE(element->ContainsScreenPoint(far)) << scale.x << " " << scale.y;
    }
    // Written after the flat scales, this also shows that the slot recovers from them; it now
    // covers x 910..1010.
    element->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(element->ContainsScreenPoint(centre)) << "a shrunk element still takes its own presses";
}

}  // namespace
