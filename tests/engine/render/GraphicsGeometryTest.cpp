/*
 * Draws single graphics and raw quads into a DrawList and checks the resulting triangles by
 * number, without reading any pixels. The projection maps one canvas unit to one pixel and turns y
 * downwards, so positions compare directly with the element's rect once y is flipped. Area and
 * Centroid reduce a triangle list to how much it covers and on which side, which keeps the radial
 * checks independent of how the shape is split into triangles. Each measured draw gets its own
 * DrawList, since leftovers of an earlier one would count towards the sums.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using render_tests::ExpectNear;
using testing_support::TestWorld;

namespace {

// Canvas units straight to pixels (y down, as targets count): the geometry read back in the
// element's own terms.
DrawContext Identity(DrawList& list) { return DrawContext{list, Projection{1, 0, -1, 0}, {}, nullptr, 1, 1}; }

// Adds up half the cross product of each index triple. The absolute value makes winding
// irrelevant, but overlapping triangles count twice, so an exact match with the expected area
// speaks against both gaps and overlaps.
float Area(const DrawList& list) {
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Averages the triangles' middles weighted by their areas, so a large triangle pulls more than a
// sliver. The result is in the list's own coordinates, with y down. An empty or zero-area list
// gives (0, 0) instead of dividing by zero.
Vector2 Centroid(const DrawList& list) {
    Vector2 sum;
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const float t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        sum += Vector2{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3} * t;
        area += t;
    }
    return area > 0 ? sum / area : Vector2{};
}

// The cast holds because the object is created with a RectTransform as its transform. With no
// sprite set, the image still produces geometry, which is enough for the fill tests.
Image* MakeImage(TestWorld& w, Vector2 size) {
    GameObject* o = w.engine().CreateObject<RectTransform>("Bar");
    static_cast<RectTransform*>(o->transform())->SetSizeDelta(size);
    return AddGraphic<Image>(*o);
}

TEST(GraphicsGeometryTest, FillAmountIsClamped) {
    TestWorld w;
    Image* image = MakeImage(w, {100, 100});
    const float in[] = {-0.5f, 0, 0.33f, 1, 7};
    const float out[] = {0, 0, 0.33f, 1, 1};
    for (size_t i = 0; i < std::size(in); ++i) {
        image->SetFillAmount(in[i]);
        EXPECT_FLOAT_EQ(image->fillAmount(), out[i]);
    }
}

// One radial fill and the quadrant or half where its weight must lie. centroidSign is written with
// y up, unlike the vertices.
struct RadialCase {
    float fill;
    bool clockwise;
    FillOrigin origin;
    Vector2 centroidSign;  // which side the filled part lies on (0: centred)
};

// Clockwise is meant as seen on the screen: a fill of 0.125 from the bottom sweeps 45 degrees
// towards the left and covers the triangle between the centre, the middle of the bottom edge and
// the lower left corner, 100 * 100 / 2 = 5000 of 40000 square pixels. Between multiples of 45
// degrees the share of a square would differ from the fill amount, so such values don't belong in
// this table.
TEST(GraphicsGeometryTest, RadialFillSweepsByAngleFromItsOrigin) {
    // At multiples of 45 degrees the swept share of a square equals the fill amount.
    const RadialCase cases[] = {
        {0.125f, true, FillOrigin::Bottom, {-1, -1}},
        {0.25f, true, FillOrigin::Bottom, {-1, -1}},
        {0.25f, false, FillOrigin::Bottom, {1, -1}},
        {0.5f, true, FillOrigin::Bottom, {-1, 0}},
        {0.5f, true, FillOrigin::Top, {1, 0}},
        {0.5f, true, FillOrigin::Left, {0, 1}},
        {0.625f, false, FillOrigin::Right, {-1, 1}},
        {0.75f, true, FillOrigin::Bottom, {-1, 1}},
        {1.0f, true, FillOrigin::Bottom, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fill) + (c.clockwise ? " cw " : " ccw ") + std::to_string(int(c.origin)));
        TestWorld w;
        Image* image = MakeImage(w, {200, 200});
        image->SetType(ImageType::Filled);
        image->SetFillMethod(FillMethod::Radial360);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.fill);
        DrawList list;
        DrawContext ctx = Identity(list);
        image->Draw(ctx);
        EXPECT_NEAR(Area(list), 200 * 200 * c.fill, 1.0f);
        const Vector2 centre = Centroid(list);
        // Offsets under one pixel count as centred, which absorbs rounding in the half and full
        // fills.
        auto sign = [](float v) { return std::fabs(v) < 1 ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(centre.x), c.centroidSign.x);
        // Negated because the vertices have y down while the table has y up.
        EXPECT_EQ(sign(-centre.y), c.centroidSign.y);
    }
}

// A 200-wide bar centred on 0 runs from -100 to 100. A quarter filled from the right keeps x from
// 50 to 100, and u must be cut by the same share, 0.75 to 1, or the picture would be squeezed into
// the visible part.
TEST(GraphicsGeometryTest, BarFillsCutTheQuadAndItsTexture) {
    TestWorld w;
    Image* image = MakeImage(w, {200, 20});
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(FillOrigin::Right);
    image->SetFillAmount(0.25f);
    DrawList list;
    DrawContext ctx = Identity(list);
    image->Draw(ctx);
    ASSERT_EQ(list.vertices().size(), 4u);
    // The right quarter of the bar and of the picture.
    float minX = 1e9f, maxX = -1e9f, minU = 9, maxU = -9;
    for (const Vertex& v : list.vertices()) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
    }
    EXPECT_FLOAT_EQ(minX, 50);
    EXPECT_FLOAT_EQ(maxX, 100);
    EXPECT_FLOAT_EQ(minU, 0.75f);
    EXPECT_FLOAT_EQ(maxU, 1.0f);

    image->SetFillAmount(0);
    // A second list, because the first still holds the quarter bar; a fill of 0 must add no
    // vertices at all.
    DrawList none;
    DrawContext ctx2 = Identity(none);
    image->Draw(ctx2);
    EXPECT_TRUE(none.vertices().empty());
}

// A 200 x 100 picture in a 300 x 300 rect grows 1.5 times to 300 x 150, leaving 150 units of
// height over. The pivot's y shares these out: at 0.5 the rect starts at -150 and the picture 75
// higher, at -75; at 0 the rect starts at 0 and so does the picture.
TEST(GraphicsGeometryTest, PreserveAspectFitsInsideAlignedByThePivot) {
    TestWorld w;
    auto texture = std::make_shared<Texture>(200, 100);
    Image* image = MakeImage(w, {300, 300});
    image->SetSprite(Sprite::FromTexture(texture));
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->DrawnRect(), (Rect{-150, -75, 300, 150}));
    image->rectTransform()->SetPivot({0.5f, 0});
    EXPECT_EQ(image->DrawnRect(), (Rect{-150, 0, 300, 150}));
}

// A UV box that may run outside 0..1 or backwards, and the number of pieces it must fall into.
struct RepeatCase {
    const char* what;
    UvBox uv;
    size_t quads;
};

// One cut is needed for each whole number strictly inside a UV range, so u from 0.5 to 1.5 with v
// from -0.5 to 0.5 gives 2 x 2 pieces, while 0 to 2 is cut only at 1. Every piece must then stay
// within 0..1, and together they must still cover 100 x 50 = 5000.
TEST(GraphicsGeometryTest, RepeatingQuadsAreCutAtTextureEdges) {
    const RepeatCase cases[] = {
        {"inside", {0.2f, 0.1f, 0.8f, 0.9f}, 1},
        {"scrolled sideways", {0.25f, 0, 1.25f, 1}, 2},
        {"scrolled both ways", {0.5f, -0.5f, 1.5f, 0.5f}, 4},
        {"tiled twice", {0, 0, 2, 1}, 2},
        {"mirrored and scrolled", {1.25f, 0, 0.25f, 1}, 2},
    };
    auto texture = std::make_shared<Texture>(8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.AddRepeatingQuad(texture, {Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 50}, Vector2{0, 50}}, c.uv, {255, 255, 255, 255});
        // Pieces share no vertices: at a cut the same position needs u = 1 on one side and u = 0
        // on the other.
        EXPECT_EQ(list.vertices().size(), c.quads * 4);
        float area = 0;
        for (const Vertex& v : list.vertices()) {
            EXPECT_GE(v.u, -1e-5f);
            EXPECT_LE(v.u, 1 + 1e-5f);
            EXPECT_GE(v.v, -1e-5f);
            EXPECT_LE(v.v, 1 + 1e-5f);
        }
        area = Area(list);
        EXPECT_NEAR(area, 5000, 0.5f);
    }
    // The texture coordinate keeps running across a cut: at x = 75 of the sideways scroll the
    // texture wraps from 1 back to 0.
    DrawList list;
    list.AddRepeatingQuad(texture, {Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 50}, Vector2{0, 50}}, {0.25f, 0, 1.25f, 1},
                          {255, 255, 255, 255});
    const auto& v = list.vertices();
    // The cut lies at (1 - 0.25) / (1.25 - 0.25) = 0.75 of the width. Vertex 1 ends the first
    // piece's top edge and vertex 4 opens the second piece.
    EXPECT_FLOAT_EQ(v[1].x, 75);
    EXPECT_FLOAT_EQ(v[1].u, 1);
    EXPECT_FLOAT_EQ(v[4].x, 75);
    EXPECT_FLOAT_EQ(v[4].u, 0);
}

TEST(GraphicsGeometryTest, SpriteBoundsAndTextureRectangle) {
    TestWorld w;
    auto texture = std::make_shared<Texture>(400, 200);
    // The right half of the texture's lower half: 200 x 100 pixels = 2 x 1 units.
    auto sprite = Sprite::Create(texture, {200, 0, 200, 100}, {0, 0});
    const UvBox uv = sprite->uv();
    EXPECT_FLOAT_EQ(uv.u0, 0.5f);
    EXPECT_FLOAT_EQ(uv.u1, 1.0f);
    EXPECT_FLOAT_EQ(uv.v0, 0.5f);  // the top of the lower half, counted from the texture's top
    EXPECT_FLOAT_EQ(uv.v1, 1.0f);

    GameObject* holder = w.engine().CreateObject("SceneHolder");
    // The mirror sits on the parent, so it flips the child's position as well as its picture:
    // local x = 3 becomes -3, and the 2-unit width then runs on to -5.
    holder->transform()->SetLocalScale({-1, 1, 1});
    GameObject* o = holder->CreateChild("Key");
    o->transform()->SetLocalPosition({3, 1, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    ExpectNear(sr->localHalfExtents(), {1, 0.5f});
    // Pivot at the lower left, mirrored: the picture extends to the left of (-3, 1).
    const Bounds b = sr->bounds();
    ExpectNear(b.min(), {-5, 1, 0});
    ExpectNear(b.max(), {-3, 2, 0});
    // A sprite cut beyond the texture is clipped to it.
    EXPECT_EQ(Sprite::Create(texture, {300, 150, 500, 500})->rect(), (Rect{300, 150, 100, 50}));
}

TEST(GraphicsGeometryTest, RawImageShowsItsUvRectangle) {
    TestWorld w;
    GameObject* o = w.engine().CreateObject<RectTransform>("Raw");
    static_cast<RectTransform*>(o->transform())->SetSizeDelta({100, 100});
    RawImage* raw = AddGraphic<RawImage>(*o);
    raw->SetTexture(std::make_shared<Texture>(16, 16));
    // The UV rectangle counts from the bottom while vertex v counts from the top, so y from 0 to
    // 0.5 comes out as v from 1 to 0.5.
    raw->SetUvRect({0.5f, 0, 0.5f, 0.5f});  // the lower-right quarter
    DrawList list;
    DrawContext ctx = Identity(list);
    raw->Draw(ctx);
    ASSERT_EQ(list.vertices().size(), 4u);
    const Vertex& topLeft = list.vertices()[0];
    const Vertex& bottomRight = list.vertices()[2];
    EXPECT_FLOAT_EQ(topLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.u, 1);
    EXPECT_FLOAT_EQ(bottomRight.v, 1);
}

}  // namespace
