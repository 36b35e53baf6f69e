/*
 * Checks how local position, rotation and scale combine through parents, what re-parenting
 * preserves, and how activity passes down the tree. Each test builds its objects in its own
 * TestWorld and reads results straight after a change, with no frame step between. Rotation is one
 * angle in degrees, counter-clockwise in the x-y plane.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementThroughParentsWithMirrorAndRotation) {
    TestWorld world;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    world.Build([&](Scene& s) {
        parent = s.CreateObject("SceneHolder");
        child = parent->CreateChild("Object");
    });
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({-1, 1, 1});  // the mirrored level picture
    child->transform()->SetLocalPosition({3, 2, 0});
    // The parent's mirror applies before its position: 10 + (-1 * 3) = 7.
    ExpectNear(child->transform()->position(), {7, 2, 0});
    ExpectNear(child->transform()->lossyScale(), {-1, 1, 1});

    parent->transform()->SetLocalScale({1, 1, 1});
    parent->transform()->SetLocalRotation(90);
    // The quarter turn takes (3, 2) to (-2, 3), and adding the parent's x of 10 gives (8, 3).
    ExpectNear(child->transform()->position(), {8, 3, 0});
    EXPECT_FLOAT_EQ(child->transform()->rotation(), 90);

    // The world position has to be solved back through the turned parent, giving local (0, 10, 5).
    child->transform()->SetPosition({0, 0, 5});
    ExpectNear(child->transform()->position(), {0, 0, 5});
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({1, 2, 0})), {1, 2, 0});
}

TEST(TransformTest, SetParentKeepsOrResetsTheWorldPlacement) {
    TestWorld world;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    world.Build([&](Scene& s) {
        a = s.CreateObject("A");
        b = s.CreateObject("B");
        c = s.CreateObject("C");
    });
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    b->transform()->SetLocalPosition({1, 1, 0});
    b->SetParent(a, true);
    ExpectNear(b->transform()->position(), {1, 1, 0});
    // Keeping a world scale of 1 under a parent scaled by 2 needs a local 0.5.
    ExpectNear(b->transform()->localScale(), {0.5f, 0.5f, 1});
    c->transform()->SetLocalPosition({1, 1, 0});
    c->SetParent(a, false);
    // Local values are kept here, so the world position becomes 5 + 2 * 1 = 7.
    ExpectNear(c->transform()->position(), {7, 7, 0});
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_EQ(world.engine().activeScene()->rootCount(), 1);
    // No cycles.
    world.ExpectError("is below");
    // c already hangs below a, so the request is refused and a stays a root. The expected error is
    // announced before the call that raises it.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTest, TranslateMovesAlongTheObjectsOwnAxes) {
    TestWorld world;
    GameObject* o = nullptr;
    world.Build([&](Scene& s) { o = s.CreateObject("Mover"); });
    o->transform()->SetLocalRotation(90);
    o->transform()->Translate({1, 0, 0});
    ExpectNear(o->transform()->position(), {0, 1, 0});
}

TEST(TransformTest, DeactivatingAParentChangesActiveInHierarchyOnly) {
    TestWorld world;
    GameObject *p = nullptr, *c = nullptr;
    world.Build([&](Scene& s) {
        p = s.CreateObject("P");
        c = p->CreateChild("C");
    });
    p->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    // A child created under an inactive parent is inactive in the hierarchy from the start, though
    // its own flag was not touched.
    GameObject* late = p->CreateChild("Late");
    EXPECT_FALSE(late->activeInHierarchy());
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_TRUE(late->activeInHierarchy());
}

}  // namespace
