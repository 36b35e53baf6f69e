/*
 * Checks how objects and components are found: by path from the engine, by path below an object,
 * and by component type. All tests share one fixture scene that mixes nested objects of the same
 * name, an inactive branch, a disabled component and an inactive root. Expected results depend on
 * that exact layout and creation order, so a change to the scene can shift several tests at once.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestComponents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Recorder;
using testing_support::TestWorld;

namespace {

class LookupTest : public ::testing::Test {
protected:
    // Recorders sit on the inner NativeAdHolder, on A, where the component is disabled, and on B,
    // where the object is inactive. Those three cases separate what a type search counts from what
    // it skips.
    void SetUp() override {
        world.Build([](Scene& s) {
            GameObject* canvas = s.CreateObject("Canvas");
            GameObject* holder = canvas->CreateChild("NativeAdHolder");
            holder->CreateChild("NativeAdHolder")->AddComponent<Recorder>();
            GameObject* levels = canvas->CreateChild("LevelsHolder2");
            GameObject* inner = levels->CreateChild("Holder");
            inner->CreateChild("Level3");
            // Turning off the middle object also hides Level3 from global lookup, though Level3
            // itself was not switched off.
            inner->SetActive(false);
            GameObject* a = s.CreateObject("A");
            a->AddComponent<Recorder>()->SetEnabled(false);
            GameObject* b = s.CreateObject("B");
            b->AddComponent<Recorder>();
            b->SetActive(false);
            s.CreateObject("Dup")->CreateChild("Pivot");
            s.CreateObject("Dup")->CreateChild("Other");
        });
    }
    TestWorld world;
};

TEST_F(LookupTest, GlobalFindSeesActiveObjectsMatchedAtAnyDepth) {
    struct Case {
        const char* path;
        bool found;
        const char* parent;  // the found object's parent, "" for a root
    };
    // A path without a leading slash may begin at any depth: "NativeAdHolder/NativeAdHolder"
    // starts at Canvas's child and finds the inner one. With the slash the first name must be a
    // root, so "/NativeAdHolder" fails. An empty path finds nothing.
    const Case cases[] = {
        {"Canvas", true, ""},
        {"NativeAdHolder/NativeAdHolder", true, "NativeAdHolder"},
        {"Canvas/NativeAdHolder", true, "Canvas"},
        {"/Canvas", true, ""},                        // a leading slash means a root
        {"/NativeAdHolder", false, ""},
        {"LevelsHolder2/Holder/Level3", false, ""},   // below an inactive object
        {"Holder", false, ""},
        {"B", false, ""},
        {"Missing", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* found = world.engine().Find(c.path);
        // Stops the test on a mismatch; the parent check below applies only to paths that were
        // found.
        ASSERT_EQ(found != nullptr, c.found);
        if (found) {
            EXPECT_EQ(found->parent() ? found->parent()->name() : std::string(), c.parent);
        }
    }
}

TEST_F(LookupTest, FindBelowATransformSeesInactiveChildren) {
    GameObject* canvas = world.engine().Find("Canvas");
    EXPECT_NE(canvas->Find("LevelsHolder2/Holder/Level3"), nullptr);
    EXPECT_NE(canvas->transform()->Find("LevelsHolder2/Holder"), nullptr);
    // A relative path must name each level, so skipping Holder finds nothing. FindDeep needs only
    // the name, at any depth.
    EXPECT_EQ(canvas->Find("LevelsHolder2/Level3"), nullptr);
    EXPECT_NE(canvas->FindDeep("Level3"), nullptr);
    world.ExpectError("Missing object");
    // Unlike Find, Get logs an error when the object is missing, and it still returns null.
    EXPECT_EQ(canvas->Get("Nope"), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "Missing object 'Nope' under 'Canvas'"));
}

TEST_F(LookupTest, FirstComponentSkipsInactiveObjectsAndIsReFoundAfterADestroy) {
    Engine& e = world.engine();
    Recorder* first = e.FindFirst<Recorder>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "NativeAdHolder");
    // Afterwards `first` points to a destroyed component, so the search is run again and nothing
    // reads the old pointer.
    e.DestroyImmediate(first->gameObject());
    Recorder* next = e.FindFirst<Recorder>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject()->name(), "A");  // disabled but on an active object
}

TEST_F(LookupTest, FindAllIsDepthFirstWithPersistentObjectsFirst) {
    Engine& e = world.engine();
    GameObject* keep = e.CreateObject("Keep");
    keep->AddComponent<Recorder>();
    // Keep was created last, yet it is listed first once it is persistent. The scene's own objects
    // follow in tree order.
    e.DontDestroyOnLoad(keep);
    auto active = e.FindAll<Recorder>();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0]->name(), "Keep");
    EXPECT_EQ(active[1]->name(), "NativeAdHolder");
    EXPECT_EQ(active[2]->name(), "A");
    // The flag includes inactive objects, which adds B's recorder to the three above.
    EXPECT_EQ(e.FindAll<Recorder>(true).size(), 4u);
}

TEST_F(LookupTest, HierarchyOrderCanBeChanged) {
    GameObject* canvas = world.engine().Find("Canvas");
    GameObject* levels = canvas->Find("LevelsHolder2");
    // Canvas has two children, NativeAdHolder at 0 and LevelsHolder2 at 1, so index 1 is also the
    // last place.
    EXPECT_EQ(levels->GetSiblingIndex(), 1);
    levels->SetAsFirstSibling();
    EXPECT_EQ(canvas->GetChild(0), levels);
    levels->SetAsLastSibling();
    EXPECT_EQ(canvas->GetChild(1), levels);
    levels->SetSiblingIndex(0);
    EXPECT_EQ(levels->GetSiblingIndex(), 0);
}

TEST_F(LookupTest, ComponentsUpTheChain) {
    GameObject* leaf = world.engine().Find("NativeAdHolder/NativeAdHolder");
    GameObject* child = leaf->CreateChild("Leaf");
    // The new child has no recorder of its own, so the search climbs one level to the leaf.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(leaf->parent()->GetComponentInChildren<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_TRUE(leaf->HasComponent<Recorder>());
    EXPECT_FALSE(child->HasComponent<Recorder>());
}

}  // namespace
