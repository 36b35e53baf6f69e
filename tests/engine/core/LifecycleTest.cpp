/*
 * Pins down the order in which the engine wakes, starts, updates and destroys objects and
 * components. Most tests build a small scene, step the world and compare the shared journal with
 * an exact list, so an extra or missing call fails as surely as a wrong order. Objects made inside
 * a scene builder wake once the builder has finished, while those made later wake inside the
 * creating call. Destruction is either immediate or held until the end of a frame, and weak
 * references are used to observe it.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestComponents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal::Clear(); }
    TestWorld world;
    // Refers to the journal's static storage, so clearing either one clears both.
    std::vector<std::string>& journal = Journal::lines();
};

// Awake and OnEnable run as a pair for each object, parents before children. Start and Update are
// whole passes instead: C starts before A gets its first update.
TEST_F(LifecycleTest, EveryAwakeOfASceneBeforeAnyStartAndStartBeforeUpdate) {
    world.Build([](Scene& s) {
        s.CreateObject("A")->AddComponent<Recorder>();
        GameObject* b = s.CreateObject("B");
        b->AddComponent<Recorder>();
        b->CreateChild("C")->AddComponent<Recorder>();
    });
    // Built, woken, not started yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                                 "C.OnEnable"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
}

// AddComponent inside a builder doesn't wake the component yet, which leaves room to set fields.
// The -1 shows that Awake didn't run at all, and 0 would show that it ran before the assignment.
TEST_F(LifecycleTest, ABuilderSetsFieldsBeforeAwake) {
    struct Reader : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* r = nullptr;
    world.Build([&](Scene& s) {
        r = s.CreateObject("R")->AddComponent<Reader>();
        r->value = 7;
    });
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    GameObject* o = nullptr;
    world.Build([&](Scene& s) {
        o = s.CreateObject("Sleeper");
        o->AddComponent<Recorder>();
        // Switched off while still being built, so the object isn't woken when the build ends.
        o->SetActive(false);
    });
    world.StepFrames(2);
    EXPECT_TRUE(journal.empty());
    // Waking happens inside this call, but Start waits for the next step.
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    world.Step();
    o->SetActive(false);
    o->SetActive(true);
    // Adds nothing to the journal: Start doesn't repeat after a second activation, and the
    // recorder logs its first update only.
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable", "Sleeper.Start",
                                                 "Sleeper.Update", "Sleeper.OnDisable", "Sleeper.OnEnable"}));
}

// Outside a builder there is no later moment to set fields before Awake, because the hooks have
// already run when AddComponent returns.
TEST_F(LifecycleTest, AddComponentAndInstantiateWakeInsideTheCall) {
    world.Build([](Scene& s) { s.CreateObject("Root"); });
    world.Step();
    GameObject* root = world.engine().Find("Root");
    root->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.Awake", "Root.OnEnable"}));
    journal.clear();

    Template tmpl{"Copy", [](GameObject& g) {
                      g.AddComponent<Recorder>();
                      g.CreateChild("Inner")->AddComponent<Recorder>();
                  }};
    // The new root takes the template's name and becomes the last child of the given parent. Its
    // whole subtree is awake on return.
    GameObject* copy = world.engine().Instantiate(tmpl, root);
    EXPECT_EQ(copy->name(), "Copy");
    EXPECT_EQ(copy->parent(), root);
    EXPECT_EQ(root->GetChild(root->childCount() - 1), copy);
    EXPECT_EQ(journal, (std::vector<std::string>{"Copy.Awake", "Copy.OnEnable", "Inner.Awake", "Inner.OnEnable"}));
}

TEST_F(LifecycleTest, AnObjectMadeDuringStartStartsBeforeTheFirstFrame) {
    world.Build([](Scene& s) {
        auto* r = s.CreateObject("Maker")->AddComponent<Recorder>();
        // The child wakes inside its maker's Start, and its own Start still joins the current
        // pass, so both objects get an update in the very same frame.
        r->onStart = [](Recorder& self) {
            self.gameObject()->CreateChild("Made")->AddComponent<Recorder>();
        };
    });
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Maker.Awake", "Maker.OnEnable", "Maker.Start", "Made.Awake",
                                                 "Made.OnEnable", "Made.Start", "Maker.Update", "Made.Update"}));
}

TEST_F(LifecycleTest, AComponentMadeDuringUpdateStartsNextFrame) {
    Recorder* made = nullptr;
    world.Build([&](Scene& s) {
        auto* r = s.CreateObject("Maker")->AddComponent<Recorder>();
        r->onUpdate = [&made](Recorder& self) {
            // The guard creates a single child; without it each update would add another and
            // `made` would point to the newest one.
            if (!made) made = self.gameObject()->CreateChild("Late")->AddComponent<Recorder>();
        };
    });
    world.Step();
    // The frame that created the component doesn't update it. Its first update comes with the next
    // step.
    EXPECT_EQ(made->updates, 0);
    world.Step();
    EXPECT_EQ(made->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButObjectStaysFindable) {
    Recorder* r = nullptr;
    world.Build([&](Scene& s) { r = s.CreateObject("R")->AddComponent<Recorder>(); });
    world.Step();
    r->SetEnabled(false);
    world.StepFrames(3);
    // Both counters stay at the one frame that ran before disabling, although three more were
    // stepped.
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(r->lateUpdates, 1);
    EXPECT_EQ(world.engine().FindFirst<Recorder>(), r);
}

// Components are created with orders 5, -1 and 0 but update as -1, 0, 5, so a lower execution
// order runs first whatever the creation order.
TEST_F(LifecycleTest, UpdateOrderFollowsExecutionOrderThenCreation) {
    struct Ordered : Component {
        int order;
        std::vector<int>* out;
        Ordered(int o, std::vector<int>* v) : order(o), out(v) {}
        int executionOrder() const override { return order; }
        void Update() override { out->push_back(order); }
    };
    std::vector<int> seen;
    world.Build([&](Scene& s) {
        s.CreateObject("a")->AddComponent<Ordered>(5, &seen);
        s.CreateObject("b")->AddComponent<Ordered>(-1, &seen);
        s.CreateObject("c")->AddComponent<Ordered>(0, &seen);
    });
    world.Step();
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 5}));
}

TEST_F(LifecycleTest, DeferredDestroyIsVisibleUntilTheEndOfTheFrame) {
    GameObject* parent = nullptr;
    world.Build([&](Scene& s) {
        parent = s.CreateObject("Parent");
        parent->CreateChild("Doomed")->AddComponent<Recorder>();
        parent->CreateChild("Stays");
    });
    world.Step();
    GameObject* doomed = world.engine().Find("Doomed");
    // Taken while the object is alive, so its end can be checked later without touching the raw
    // pointer.
    Ref<GameObject> ref(doomed);
    // Only schedules the removal. Until the step below, path lookup, child count and component
    // search still see the object.
    world.engine().Destroy(doomed);
    EXPECT_EQ(world.engine().Find("Parent/Doomed"), doomed);
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(world.engine().FindAll<Recorder>().size(), 1u);
    world.Step();
    EXPECT_TRUE(ref.destroyed());
    // Down from 2 to 1, since only the doomed child was removed.
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(world.engine().Find("Doomed"), nullptr);
    EXPECT_EQ(journal.back(), "Doomed.OnDestroy");

    GameObject* stays = parent->GetChild(0);
    Ref<GameObject> stayRef(stays);
    // Takes effect inside the call, so the reference and the child count are checked without a
    // step.
    world.engine().DestroyImmediate(stays);
    EXPECT_TRUE(stayRef.destroyed());
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* o = nullptr;
    world.Build([&](Scene& s) { o = s.CreateObject("Later"); });
    Ref<GameObject> ref(o);
    world.engine().Destroy(o, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and passes it.
    world.StepSeconds(0.45);
    EXPECT_FALSE(ref.destroyed());
    world.StepSeconds(0.1);
    EXPECT_TRUE(ref.destroyed());
}

TEST_F(LifecycleTest, ComponentsCanBeRemovedAtOnceOrAtTheEndOfTheFrame) {
    GameObject* o = nullptr;
    world.Build([&](Scene& s) {
        o = s.CreateObject("Holder");
        o->AddComponent<Recorder>();
    });
    world.Step();
    // Removing a component leaves its object alive, so `o` stays usable for the rest of the test.
    world.engine().DestroyImmediate(o->GetComponent<Recorder>());
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "Holder.OnDestroy");
    // One graphic per object: the slot can take another component in the same call.
    o->AddComponent<Recorder>();
    world.engine().Destroy(o->GetComponent<Recorder>());
    // The deferred form keeps the component reachable until the step below ends the frame.
    EXPECT_NE(o->GetComponent<Recorder>(), nullptr);
    world.Step();
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, AppPauseAndResumeReachActiveComponents) {
    world.Build([](Scene& s) {
        s.CreateObject("On")->AddComponent<Recorder>();
        GameObject* off = s.CreateObject("Off");
        off->AddComponent<Recorder>();
        off->SetActive(false);
    });
    world.Step();
    // Drops the start-up lines, so the comparison holds the pause calls alone. The inactive object
    // must add none.
    journal.clear();
    world.engine().ApplicationPause(true);
    world.engine().ApplicationPause(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"On.Paused", "On.Resumed"}));
}

// The thrower is created first and fails in both frames. The recorder behind it still reaches 2
// updates, so one exception neither ends the frame nor stops later frames.
TEST_F(LifecycleTest, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("bad frame"); }
    };
    Recorder* after = nullptr;
    world.Build([&](Scene& s) {
        s.CreateObject("T")->AddComponent<Thrower>();
        after = s.CreateObject("After")->AddComponent<Recorder>();
    });
    world.ExpectError("bad frame");
    world.StepFrames(2);
    EXPECT_EQ(after->updates, 2);
}

}  // namespace

namespace {

// Adds nothing to the base; it exists as a distinct type that dynamic_cast can tell apart.
struct WideTransform : engine::Transform {};

TEST(TemplateTest, ATemplateCanGiveItsRootAnotherTransformKind) {
    testing_support::TestWorld world;
    world.Build([](engine::Scene&) {});
    engine::Template plain{"Plain", nullptr, nullptr};
    // The third field is a factory for the root's transform. With a null factory, as in `plain`,
    // the root doesn't get the wide kind.
    engine::Template wide{"Wide", nullptr, [] { return std::make_unique<WideTransform>(); }};
    EXPECT_EQ(dynamic_cast<WideTransform*>(world.engine().Instantiate(plain)->transform()), nullptr);
    EXPECT_NE(dynamic_cast<WideTransform*>(world.engine().Instantiate(wide)->transform()), nullptr);
}

}  // namespace
