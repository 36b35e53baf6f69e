/*
 * Checks point and ray queries over box colliders: which colliders count, in what order hits come
 * back, and how a box follows its object's placement. The queries are static calls that take no
 * world, so a TestWorld has to be alive while they run. Table tests loop over arrays of cases and
 * build a new world for each, while the other tests share the fixture's world. Hits are mostly
 * compared as lists of object names. Many queries run right after a change with no step between,
 * which pins down that the change counts at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Keeps the order of the hits, so one comparison covers count, membership and order, and a failure
// prints readable names.
std::vector<std::string> Names(const std::vector<BoxCollider2D*>& hits) {
    std::vector<std::string> out;
    for (const BoxCollider2D* c : hits) out.push_back(c->gameObject()->name());
    return out;
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    // The collider is dereferenced unchecked: a hit in a result list must carry one.
    for (const RaycastHit2D& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
}

// Sorting layers are process-wide: every test here starts from the game's list and leaves the
// default one behind. Table tests make a world per case (one engine at a time).
class PointQueryTable : public ::testing::Test {
protected:
    // The list runs from back to front: a later name lies on top of an earlier one, so Front beats
    // Objects and Default beats Background.
    void SetUp() override { SortingLayer::Define({"Background", "Default", "Objects", "Front"}); }
    void TearDown() override { SortingLayer::Define({"Default"}); }
};

// As a fixture member, the world is constructed before SetUp and destroyed after TearDown. The
// sorting layers are therefore defined after the engine exists but before a test body builds its
// scene.
class PointQueryTest : public PointQueryTable {
protected:
    TestWorld world;
};

// ---------------------------------------------------------------- order

// One object of an order case. Every object sits at the origin with a 2 x 2 box unless it has
// no collider (a holder carrying only a renderer for its children).
struct Piece {
    const char* name;
    // A parent must come earlier in the list than its children, because the builder looks it up by
    // name while creating them. Names must also be unique within a case.
    const char* parent;        // "" for a root
    float z;                   // local z
    const char* sortingLayer;  // "" for no renderer on the object
    // Read only when sortingLayer is set; otherwise the value has no effect.
    int order;
    bool collider;
};

// At least one name must be expected, since the test reads the front of the list.
struct OrderCase {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<std::string> expected;  // topmost first
};

// The cases walk down one chain of tie-breakers: smaller world z, then sorting layer, then order
// within the layer, then later place in a depth-first walk. For "z adds up through parents", Deep
// lies at 10 + -5 = 5, behind Mid at 4. For the bare child, Sprite borrows Objects 5 from Holder
// and beats Other at 3; with its own renderer at order 1 it loses to the same Other.
const OrderCase kOrder[] = {
    {"nearer z wins over a higher sorting order",
     {{"Far", "", 10, "Front", 50, true}, {"Near", "", 0, "Default", 0, true}},
     {"Near", "Far"}},
    {"nearer z wins over hierarchy order", {{"Near", "", -1, "", 0, true}, {"Later", "", 0, "", 0, true}}, {"Near", "Later"}},
    {"same z: higher order inside a layer first",
     {{"High", "", 0, "Objects", 3, true}, {"Low", "", 0, "Objects", 1, true}},
     {"High", "Low"}},
    {"same z: a higher sorting layer beats a higher order",
     {{"Top", "", 0, "Front", 0, true}, {"Busy", "", 0, "Objects", 40, true}},
     {"Top", "Busy"}},
    {"no renderer sorts as Default 0",
     {{"Bare", "", 0, "", 0, true}, {"Behind", "", 0, "Background", 9, true}, {"Above", "", 0, "Default", 1, true}},
     {"Above", "Bare", "Behind"}},
    {"full ties: the later sibling is on top", {{"First", "", 0, "", 0, true}, {"Second", "", 0, "", 0, true}}, {"Second", "First"}},
    {"full ties: a child is on top of its parent",
     {{"Parent", "", 0, "", 0, true}, {"Child", "Parent", 0, "", 0, true}},
     {"Child", "Parent"}},
    {"full ties: depth-first order across subtrees",
     {{"A", "", 0, "", 0, true}, {"A1", "A", 0, "", 0, true}, {"B", "", 0, "", 0, true}},
     {"B", "A1", "A"}},
    {"a renderer on the parent sorts a bare child",
     {{"Holder", "", 0, "Objects", 5, false}, {"Sprite", "Holder", 0, "", 0, true}, {"Other", "", 0, "Objects", 3, true}},
     {"Sprite", "Other"}},
    {"the object's own renderer wins over its parent's",
     {{"Holder", "", 0, "Objects", 5, false}, {"Sprite", "Holder", 0, "Objects", 1, true}, {"Other", "", 0, "Objects", 3, true}},
     {"Other", "Sprite"}},
    {"z adds up through parents",
     {{"Holder", "", 10, "", 0, false}, {"Deep", "Holder", -5, "", 0, true}, {"Mid", "", 4, "", 0, true}},
     {"Mid", "Deep"}},
    {"a level: objects over the background",
     {{"BackgroundImage", "", 10, "Background", 0, true}, {"Teapot", "", 0, "Objects", 3, true},
      {"Lamp", "", 0, "Objects", 7, true}},
     {"Lamp", "Teapot", "BackgroundImage"}},
};

TEST_F(PointQueryTable, OrderIsNearestThenSortingThenHierarchy) {
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.Build([&](Scene& s) {
            for (const Piece& p : c.pieces) {
                GameObject* o = std::string(p.parent).empty() ? s.CreateObject(p.name)
                                                              : w.engine().Find(p.parent)->CreateChild(p.name);
                o->transform()->SetLocalPosition({0, 0, p.z});
                if (!std::string(p.sortingLayer).empty()) {
                    auto* r = o->AddComponent<SpriteRenderer>();
                    r->SetSortingLayerName(p.sortingLayer);
                    r->SetSortingOrder(p.order);
                }
                if (p.collider) o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
            }
        });
        w.Step();
        // The point is off centre but inside the 2 x 2 boxes, which reach from -1 to 1 on both
        // axes, so each collider in the case is hit and only the order is in question.
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, -0.5f})), c.expected);
        // Stops the test before the next line could dereference null.
        ASSERT_NE(Physics2D::OverlapPoint({0.5f, -0.5f}), nullptr);
        // The single query must agree with the front of the full list.
        EXPECT_EQ(Physics2D::OverlapPoint({0.5f, -0.5f})->gameObject()->name(), c.expected.front());
        // A zero-length ray is the same query.
        EXPECT_EQ(Names(Physics2D::RaycastAll({0.5f, -0.5f}, {0, 0})), c.expected);
    }
}

TEST_F(PointQueryTest, SiblingOrderChangesAtRunTimeAreSeen) {
    GameObject* first = nullptr;
    world.Build([&](Scene& s) {
        first = s.CreateObject("First");
        first->AddComponent<BoxCollider2D>();
        s.CreateObject("Second")->AddComponent<BoxCollider2D>();
    });
    world.Step();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Second", "First"}));
    // No step follows, so a query has to see the new sibling order at once and may not answer from
    // an order worked out in an earlier frame.
    first->SetAsLastSibling();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(PointQueryTest, PersistentObjectsLieUnderTheActiveScene) {
    world.Build([&](Scene& s) { s.CreateObject("InScene")->AddComponent<BoxCollider2D>(); });
    // Both boxes tie on z and sorting. Kept is created last, so creation order alone would put it
    // on top; the expected list shows that the scene decides first.
    world.engine().persistentScene().CreateObject("Kept")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"InScene", "Kept"}));
}

// ---------------------------------------------------------------- what counts

struct Switch {
    const char* what;
    // Each "on" must undo what its "off" left behind, because the test expects the collider to be
    // hit again afterwards.
    std::function<void(GameObject& holder, GameObject& object, BoxCollider2D& collider)> off, on;
};

const Switch kSwitches[] = {
    {"collider disabled", [](GameObject&, GameObject&, BoxCollider2D& c) { c.SetEnabled(false); },
     [](GameObject&, GameObject&, BoxCollider2D& c) { c.SetEnabled(true); }},
    {"object deactivated", [](GameObject&, GameObject& o, BoxCollider2D&) { o.SetActive(false); },
     [](GameObject&, GameObject& o, BoxCollider2D&) { o.SetActive(true); }},
    {"parent deactivated", [](GameObject& h, GameObject&, BoxCollider2D&) { h.SetActive(false); },
     [](GameObject& h, GameObject&, BoxCollider2D&) { h.SetActive(true); }},
    {"disabled while the parent is inactive",
     [](GameObject& h, GameObject&, BoxCollider2D& c) {
         // Reactivating the parent must not bring back a collider that was disabled in the
         // meantime. The holder is active again when this returns, so the matching "on" only has
         // to enable the collider.
         h.SetActive(false);
         c.SetEnabled(false);
         h.SetActive(true);
     },
     [](GameObject&, GameObject&, BoxCollider2D& c) { c.SetEnabled(true); }},
};

TEST_F(PointQueryTable, OnlyEnabledCollidersOnActiveObjectsAreReturned) {
    for (const Switch& sw : kSwitches) {
        SCOPED_TRACE(sw.what);
        TestWorld w;
        GameObject *holder = nullptr, *object = nullptr;
        BoxCollider2D* collider = nullptr;
        w.Build([&](Scene& s) {
            // Lies under the card and stays hit throughout, so a switched-off card shows as a
            // different answer and not as an empty one. Card wins the tie at z 0 because it comes
            // later in the hierarchy.
            s.CreateObject("Background")->AddComponent<BoxCollider2D>()->SetSize({10, 10});
            holder = s.CreateObject("Holder");
            object = holder->CreateChild("Card");
            collider = object->AddComponent<BoxCollider2D>();
        });
        w.Step();
        ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), collider);
        sw.off(*holder, *object, *collider);
        // Asked before a step, so switching off must take the collider out immediately.
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Background"}));
        EXPECT_FALSE(collider->isRegistered());
        // A frame must not register the collider again.
        w.Step();
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name(), "Background");
        // This ray passes through the centre of both boxes, so Card would be listed too if rays
        // used a looser rule than point queries.
        EXPECT_EQ(Names(Physics2D::RaycastAll({-5, 0}, {1, 0})), (std::vector<std::string>{"Background"}));
        sw.on(*holder, *object, *collider);
        // Switching on also works without a step.
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), collider);
    }
}

TEST_F(PointQueryTest, CollidersBuiltDisabledOrOnInactiveObjectsStayOut) {
    world.Build([&](Scene& s) {
        GameObject* hidden = s.CreateObject("Hidden");
        // Deactivated before the collider is added, so that collider never has an active object.
        // Offered covers the other way: an active object whose collider is disabled right after it
        // is added.
        hidden->SetActive(false);
        hidden->AddComponent<BoxCollider2D>();
        // A hidden object's collider starts disabled in picture data.
        s.CreateObject("Offered")->AddComponent<BoxCollider2D>()->SetEnabled(false);
    });
    world.Step();
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
    // Enabling one collider brings back only that one; Hidden is still inactive and stays out of
    // the list.
    world.engine().Find("Offered")->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Offered"}));
}

TEST_F(PointQueryTest, AddedAtRunTimeCountsAtOnceAndDestroyedLeaves) {
    GameObject* background = nullptr;
    world.Build([&](Scene& s) { background = s.CreateObject("BackgroundImage"); });
    world.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    // As the gameplay camera does to bound itself.
    auto* added = background->AddComponent<BoxCollider2D>();
    // Half of this size is 10.24 x 7.68, so (10, 7) is inside. It would be outside the default 1 x
    // 1 box, which shows that the new size is used at once.
    added->SetSize({20.48f, 15.36f});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), added);

    // A deferred destroy keeps it for the rest of the frame, like every lookup.
    world.engine().Destroy(added);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), added);
    // The deferred destroy is carried out in this step, after which both the query and
    // GetComponent come back empty.
    world.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({10, 7}), nullptr);
    EXPECT_EQ(background->GetComponent<BoxCollider2D>(), nullptr);

    auto* again = background->AddComponent<BoxCollider2D>();
    // The immediate form takes effect with no step. This was the only collider in the world, so
    // the registered list must be empty as well.
    world.engine().DestroyImmediate(again);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::registeredColliders().empty());

    background->AddComponent<BoxCollider2D>();
    // Destroying the whole object must also unregister its collider, or the list would keep a
    // pointer to a dead component.
    world.engine().DestroyImmediate(background);
    EXPECT_TRUE(Physics2D::registeredColliders().empty());
}

struct FilterCase {
    const char* what;
    // One bit per layer: layer n passes when bit n is set.
    uint32_t mask;
    Physics2D::Triggers triggers;
    std::vector<std::string> expected;
};

TEST_F(PointQueryTest, LayersTriggersAndIgnoredCollidersFilter) {
    world.Build([&](Scene& s) {
        GameObject* bg = s.CreateObject("BackgroundImage");
        bg->transform()->SetLocalPosition({0, 0, 10});
        auto* bounds = bg->AddComponent<BoxCollider2D>();
        bounds->SetSize({20, 15});
        // Keeps the background out of each list below, even where the mask lets all layers
        // through. At z 10 it would otherwise come last in those lists.
        bounds->SetQueriesIgnore(true);
        s.CreateObject("Teapot")->AddComponent<BoxCollider2D>();
        GameObject* light = s.CreateObject("Flashlight");
        // Nearer than the rest, so the trigger comes first whenever triggers are included.
        light->transform()->SetLocalPosition({0, 0, -1});
        light->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        GameObject* other = s.CreateObject("SecondView");
        other->SetLayer(9);
        other->AddComponent<BoxCollider2D>();
    });
    world.Step();
    // The mask and the trigger choice both have to pass. With layer 9 left out and triggers
    // skipped, SecondView fails the mask, Flashlight fails the trigger test and Teapot remains.
    // SecondView precedes Teapot elsewhere because it is the later sibling at the same z.
    const FilterCase cases[] = {
        {"everything but the ignored", Physics2D::kAllLayers, Physics2D::Triggers::Include,
         {"Flashlight", "SecondView", "Teapot"}},
        {"the tap query skips triggers", Physics2D::kAllLayers, Physics2D::Triggers::Skip, {"SecondView", "Teapot"}},
        {"layer 9 only", 1u << 9, Physics2D::Triggers::Include, {"SecondView"}},
        {"layer 9 left out", ~(1u << 9), Physics2D::Triggers::Skip, {"Teapot"}},
        {"no layer", 0, Physics2D::Triggers::Include, {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, c.mask, c.triggers)), c.expected);
        // An empty direction with distance 0 makes the ray a point query, so the same filters must
        // give the same list.
        EXPECT_EQ(Names(Physics2D::RaycastAll({0.1f, 0.1f}, {}, 0, c.mask, c.triggers)), c.expected);
    }
    // Ignored for queries, but its bounds still describe the picture.
    const Bounds b = world.engine().Find("BackgroundImage")->GetComponent<BoxCollider2D>()->bounds();
    // A 20 x 15 box centred on the object reaches 10 to each side and 7.5 up and down; z comes
    // from the object's position.
    EXPECT_FLOAT_EQ(b.min().x, -10);
    EXPECT_FLOAT_EQ(b.max().y, 7.5f);
    EXPECT_FLOAT_EQ(b.center.z, 10);
}

// ---------------------------------------------------------------- placement

struct PlacementCase {
    const char* what;
    Vector3 parentPosition;
    float parentRotation;
    Vector3 parentScale;
    Vector3 position;  // local to the parent
    float rotation;
    Vector3 scale;
    // Both are in the object's own units, before its scale and its parent's scale, rotation and
    // mirror apply.
    Vector2 size, offset;
    // The axis-aligned extent of the placed box, which is larger than the box itself when that is
    // turned by an odd angle.
    Vector2 boundsMin, boundsMax;
    std::vector<Vector2> inside, outside;
};

const PlacementCase kPlacements[] = {
    {"plain, with an offset", {}, 0, {1, 1, 1}, {2, 1, 0}, 0, {1, 1, 1}, {2, 1}, {0.5f, 0},
     {1.5f, 0.5f}, {3.5f, 1.5f},
     {{2.5f, 1}, {3.4f, 1.4f}, {3.5f, 1.5f}, {1.5f, 0.5f}},
     {{1.4f, 1}, {2.5f, 1.6f}, {3.6f, 1}}},
    {"scaled parent", {1, 0, 0}, 0, {2, 3, 1}, {1, 0, 0}, 0, {1, 1, 1}, {1, 1}, {}, {2, -1.5f}, {4, 1.5f},
     {{3.9f, 1.4f}, {2.1f, -1.4f}},
     {{1.9f, 0}, {3, 1.6f}}},
    {"parent mirrored in x: the offset mirrors too", {}, 0, {-1, 1, 1}, {2, 1, 0}, 0, {1, 1, 1}, {2, 1}, {0.5f, 0},
     {-3.5f, 0.5f}, {-1.5f, 1.5f},
     {{-2.5f, 1}, {-3.4f, 1.4f}, {-1.6f, 0.6f}},
     {{2.5f, 1}, {3.4f, 1.4f}, {-1.4f, 1}, {-3.6f, 1}}},
    {"object itself mirrored and stretched", {}, 0, {1, 1, 1}, {}, 0, {-2, 1, 1}, {1, 1}, {0.5f, 0}, {-2, -0.5f},
     {0, 0.5f},
     {{-1.9f, 0}, {-0.1f, 0.4f}},
     {{0.1f, 0}, {0.5f, 0}, {-2.1f, 0}}},
    {"parent mirrored in y", {0, 5, 0}, 0, {1, -1, 1}, {0, 1, 0}, 0, {1, 1, 1}, {1, 1}, {0, 0.5f}, {-0.5f, 3},
     {0.5f, 4},
     {{0, 3.1f}, {0.4f, 3.9f}},
     {{0, 4.4f}, {0, 6.5f}, {0, 2.9f}}},
    {"mirrored twice is unmirrored", {}, 0, {-1, -1, 1}, {-2, -1, 0}, 0, {-1, -1, 1}, {2, 1}, {0.5f, 0},
     {1.5f, 0.5f}, {3.5f, 1.5f},
     {{3.4f, 1.4f}},
     {{1.4f, 1}}},
    {"parent turned a quarter", {}, 90, {1, 1, 1}, {2, 0, 0}, 0, {1, 1, 1}, {2, 1}, {}, {-0.5f, 1}, {0.5f, 3},
     {{0.4f, 2.9f}, {-0.4f, 1.1f}},
     {{0.9f, 2}, {2, 0}}},
    {"turned a quarter under a mirror", {}, 0, {-1, 1, 1}, {}, 90, {1, 1, 1}, {2, 1}, {0, 0.5f}, {0, -1}, {1, 1},
     {{0.9f, 0.9f}, {0.1f, -0.9f}},
     {{-0.1f, 0}, {0.5f, 1.1f}}},
    // A diamond: its box of corners is larger than itself, and only the box's inside is hit.
    {"turned an eighth", {}, 0, {1, 1, 1}, {}, 45, {1, 1, 1}, {2, 2}, {}, {-1.41421f, -1.41421f}, {1.41421f, 1.41421f},
     {{1.3f, 0}, {0, -1.3f}, {0.6f, 0.6f}},
     {{1, 1}, {-1, 1}, {1.5f, 0}}},
    {"collapsed by a zero scale", {}, 0, {0, 1, 1}, {}, 0, {1, 1, 1}, {2, 2}, {}, {0, -1}, {0, 1}, {},
     {{0, 0}}},
};

TEST_F(PointQueryTable, BoxFollowsScaleRotationAndMirrors) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        BoxCollider2D* collider = nullptr;
        w.Build([&](Scene& s) {
            GameObject* parent = s.CreateObject("Parent");
            parent->transform()->SetLocalPosition(c.parentPosition);
            parent->transform()->SetLocalRotation(c.parentRotation);
            parent->transform()->SetLocalScale(c.parentScale);
            GameObject* o = parent->CreateChild("Box");
            o->transform()->SetLocalPosition(c.position);
            o->transform()->SetLocalRotation(c.rotation);
            o->transform()->SetLocalScale(c.scale);
            collider = o->AddComponent<BoxCollider2D>();
            collider->SetSize(c.size);
            collider->SetOffset(c.offset);
        });
        w.Step();
        const Bounds b = collider->bounds();
        // The tolerance absorbs rounding from the rotations and the shortened decimals in the
        // table.
        EXPECT_NEAR(b.min().x, c.boundsMin.x, 1e-4f);
        EXPECT_NEAR(b.min().y, c.boundsMin.y, 1e-4f);
        EXPECT_NEAR(b.max().x, c.boundsMax.x, 1e-4f);
        EXPECT_NEAR(b.max().y, c.boundsMax.y, 1e-4f);
        for (Vector2 p : c.inside) {
            // Adds the point to the failure message, as one case tries several.
            SCOPED_TRACE("inside " + std::to_string(p.x) + ", " + std::to_string(p.y));
            EXPECT_TRUE(collider->OverlapPoint(p));
            // The collider's own test and the world query must agree. It is the only collider in
            // the world, so the query returns either it or null.
            EXPECT_EQ(Physics2D::OverlapPoint(p), collider);
        }
        for (Vector2 p : c.outside) {
            SCOPED_TRACE("outside " + std::to_string(p.x) + ", " + std::to_string(p.y));
            EXPECT_FALSE(collider->OverlapPoint(p));
            EXPECT_EQ(Physics2D::OverlapPoint(p), nullptr);
        }
    }
}

TEST_F(PointQueryTest, NegativeSizeIsTakenAsZero) {
    world.Build([&](Scene& s) { s.CreateObject("Box")->AddComponent<BoxCollider2D>()->SetSize({-2, 3}); });
    auto* c = world.engine().Find("Box")->GetComponent<BoxCollider2D>();
    // Clamping works per axis: the width of -2 becomes 0 while the height of 3 is kept.
    EXPECT_EQ(c->size(), (Vector2{0, 3}));
    // A box without width has no inside, so even its centre is missed.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

// ---------------------------------------------------------------- UI objects

TEST_F(PointQueryTest, ColliderOnAUiElementCoversItsRectangleInTheWorld) {
    // Set before the scene is built, so the canvas layout rests on a known screen size and not on
    // a default.
    world.input().SetScreen(1280, 720);
    RectTransform* tile = nullptr;
    BoxCollider2D* collider = nullptr;
    world.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        // The canvas is given no camera below, yet the checks expect it to lie in front of this
        // tagged one.
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({3, 2, -10});
        cam->AddComponent<Camera>();
        GameObject* root = s.CreateObject<RectTransform>("Canvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        GameObject* t = root->CreateChild<RectTransform>("Tile");
        // Valid because the child was created with RectTransform as its transform type.
        tile = static_cast<RectTransform*>(t->transform());
        tile->SetSizeDelta({200, 100});
        tile->SetAnchoredPosition({300, -200});
        collider = t->AddComponent<BoxCollider2D>();
        // Box and rectangle share the tile's local units, so the canvas scale carries both into
        // the scene alike.
        collider->SetSize(tile->size());
    });
    world.Step();
    const auto corners = tile->GetWorldCorners();
    const Bounds b = collider->bounds();
    // Corner 0 holds the lower left of the rectangle and corner 2 the upper right, matching the
    // minimum and maximum of the bounds.
    EXPECT_NEAR(b.min().x, corners[0].x, 1e-3f);
    EXPECT_NEAR(b.min().y, corners[0].y, 1e-3f);
    EXPECT_NEAR(b.max().x, corners[2].x, 1e-3f);
    EXPECT_NEAR(b.max().y, corners[2].y, 1e-3f);
    // The tile lies in scene units now, right of and below the camera's centre.
    EXPECT_GT(b.center.x, 3);
    // The tile is anchored 300 right and 200 down, so its centre must lie beyond x 3 and below y
    // 2, where the camera stands.
    EXPECT_LT(b.center.y, 2);
    // The tile is 200 wide in canvas units; a width under 10 shows that the canvas scale was
    // applied.
    EXPECT_LT(b.size().x, 10);
    const Vector3 centre = tile->position();
    EXPECT_EQ(Physics2D::OverlapPoint(centre.xy()), collider);
    // Just past the right edge at centre height, which catches a box that is slightly too wide.
    EXPECT_EQ(Physics2D::OverlapPoint({b.max().x + 0.01f, centre.y}), nullptr);
}

// ---------------------------------------------------------------- rays

TEST_F(PointQueryTest, ARayMeetsCollidersNearestAlongItFirst) {
    world.Build([&](Scene& s) {
        GameObject* far = s.CreateObject("Far");
        far->transform()->SetLocalPosition({6, 0, 0});
        far->AddComponent<BoxCollider2D>();
        GameObject* nearer = s.CreateObject("Near");
        // Deeper in z than Far, so a point query's order would put it second. Coming first in the
        // result shows that rays sort by distance along the ray.
        nearer->transform()->SetLocalPosition({2, 0, 5});
        nearer->transform()->SetLocalRotation(45);
        nearer->AddComponent<BoxCollider2D>();
        GameObject* aside = s.CreateObject("Aside");
        // Spans y 2.5 to 3.5, so the horizontal rays along y 0 miss it and only the upward ray
        // meets it.
        aside->transform()->SetLocalPosition({4, 3, 0});
        aside->AddComponent<BoxCollider2D>();
    });
    world.Step();
    // The direction has length 2, yet the distances below are in world units. Left unnormalised,
    // Near's 1.29289 would come out as about 0.646.
    const auto hits = Physics2D::RaycastAll({0, 0}, {2, 0});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Far"}));
    ASSERT_EQ(hits.size(), 2u);
    // The diamond's left tip is at 2 - sqrt(1/2).
    EXPECT_NEAR(hits[0].distance, 2 - 0.70711f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 2 - 0.70711f, 1e-4f);
    // Far's left edge is at 6 - 0.5 = 5.5.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    // With a reach of 4, Near's entry at about 1.29 is kept and Far's at 5.5 is cut off.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 4)), (std::vector<std::string>{"Near"}));
    // Nothing lies to the left, and boxes behind the origin do not count. A hit without a collider
    // reads as false.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    EXPECT_EQ(Physics2D::Raycast({4, 0}, {0, 1}).collider->gameObject()->name(), "Aside");
}

}  // namespace
