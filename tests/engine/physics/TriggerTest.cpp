#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerSystem2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using physics_tests::Journal;
using physics_tests::Lines;
using physics_tests::Recorder;
using testing_support::TestWorld;

namespace {

using Strings = std::vector<std::string>;

// The flashlight's light (a trigger) and a mosaic part (a plain collider) that starts far away.
struct Pair {
    GameObject* holder = nullptr;  // the part's parent
    GameObject* light = nullptr;
    GameObject* part = nullptr;
    BoxCollider2D* lightCollider = nullptr;
    BoxCollider2D* partCollider = nullptr;
};

Pair BuildPair(TestWorld& w, Journal& journal) {
    Pair p;
    w.Build([&](Scene& s) {
        p.light = s.CreateObject("Light");
        p.lightCollider = p.light->AddComponent<BoxCollider2D>();
        p.lightCollider->SetIsTrigger(true);
        p.light->AddComponent<Recorder>(&journal);
        p.holder = s.CreateObject("Holder");
        p.part = p.holder->CreateChild("Part");
        p.part->SetTag("MosaicPart");
        p.part->transform()->SetLocalPosition({5, 0, 0});
        p.partCollider = p.part->AddComponent<BoxCollider2D>();
        p.part->AddComponent<Recorder>(&journal);
    });
    w.Step();
    return p;
}

TEST(TriggerTest, EnterThenStayEveryFrameThenExitOnceOnSeparation) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    w.StepFrames(2);
    EXPECT_TRUE(journal.empty());

    p.part->transform()->SetLocalPosition({0.5f, 0.5f, 0});
    w.Step();
    EXPECT_EQ(journal, (Strings{"Light enter Part", "Part enter Light", "Light stay Part", "Part stay Light"}));
    EXPECT_TRUE(TriggerSystem2D::InContact(*p.lightCollider, *p.partCollider));

    journal.clear();
    w.StepFrames(3);
    EXPECT_EQ(Lines(journal, "Light"), (Strings{"Light stay Part", "Light stay Part", "Light stay Part"}));
    EXPECT_EQ(Lines(journal, "Part"), (Strings{"Part stay Light", "Part stay Light", "Part stay Light"}));

    // Moving inside the light changes nothing but the place.
    journal.clear();
    p.part->transform()->SetLocalPosition({-0.5f, 0, 0});
    w.Step();
    EXPECT_EQ(journal, (Strings{"Light stay Part", "Part stay Light"}));

    journal.clear();
    p.part->transform()->SetLocalPosition({3, 0, 0});
    w.StepFrames(3);
    EXPECT_EQ(journal, (Strings{"Light exit Part", "Part exit Light"}));
    EXPECT_EQ(TriggerSystem2D::contactCount(), 0);
}

TEST(TriggerTest, TouchingEdgesDoNotOverlap) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    p.part->transform()->SetLocalPosition({1, 0, 0});
    w.Step();
    EXPECT_TRUE(journal.empty());
    p.part->transform()->SetLocalPosition({0.999f, 0, 0});
    w.Step();
    EXPECT_EQ(Lines(journal, "Light"), (Strings{"Light enter Part", "Light stay Part"}));
}

TEST(TriggerTest, RotatedBoxesOverlapByTheirShapeNotTheirCornerBox) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    // A diamond of reach sqrt(2) and a unit square whose corner points at it: their corner
    // boxes overlap long before the shapes do.
    p.light->transform()->SetLocalRotation(45);
    p.lightCollider->SetSize({2, 2});
    p.part->transform()->SetLocalPosition({1.3f, 1.3f, 0});
    w.Step();
    EXPECT_TRUE(journal.empty());
    p.part->transform()->SetLocalPosition({1.1f, 0.8f, 0});
    w.Step();
    EXPECT_EQ(Lines(journal, "Light"), (Strings{"Light enter Part", "Light stay Part"}));
}

// Ways a contact ends without the two moving apart. Each must report one exit to both sides at
// once, and nothing more afterwards.
struct Ending {
    const char* what;
    std::function<void(TestWorld&, Pair&)> end;
    bool partSurvives;  // the part's own recorder still exists to hear later frames
    bool exitAtOnce;    // reported inside the call rather than during the frame
};

const Ending kEndings[] = {
    {"part's collider disabled", [](TestWorld&, Pair& p) { p.partCollider->SetEnabled(false); }, true, true},
    {"light's collider disabled", [](TestWorld&, Pair& p) { p.lightCollider->SetEnabled(false); }, true, true},
    {"part deactivated", [](TestWorld&, Pair& p) { p.part->SetActive(false); }, true, true},
    {"part's parent deactivated", [](TestWorld&, Pair& p) { p.holder->SetActive(false); }, true, true},
    {"part destroyed at once", [](TestWorld& w, Pair& p) { w.engine().DestroyImmediate(p.part); }, false, true},
    {"part's collider destroyed at once", [](TestWorld& w, Pair& p) { w.engine().DestroyImmediate(p.partCollider); },
     true, true},
    {"part destroyed at the end of the frame", [](TestWorld& w, Pair& p) { w.engine().Destroy(p.part); }, false, false},
    {"part's collider destroyed at the end of the frame",
     [](TestWorld& w, Pair& p) { w.engine().Destroy(p.partCollider); }, true, false},
    {"light stops being a trigger", [](TestWorld&, Pair& p) { p.lightCollider->SetIsTrigger(false); }, true, false},
};

TEST(TriggerTest, ExitOnceWhenAColliderStopsCountingWhileOverlapping) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.what);
        Journal journal;  // outlives the world: its teardown reports exits
        TestWorld w;
        Pair p = BuildPair(w, journal);
        p.part->transform()->SetLocalPosition({0.5f, 0, 0});
        w.StepFrames(2);
        journal.clear();

        e.end(w, p);
        if (e.exitAtOnce) {
            EXPECT_EQ(journal, (Strings{"Light exit Part", "Part exit Light"}));
            EXPECT_EQ(TriggerSystem2D::contactCount(), 0);
        }
        w.StepFrames(3);
        // A deferred destroy keeps the part for the rest of its frame: one last stay, then the exit.
        Strings light = Lines(journal, "Light");
        if (!e.exitAtOnce && !light.empty() && light.front() == "Light stay Part") light.erase(light.begin());
        EXPECT_EQ(light, (Strings{"Light exit Part"}));
        if (e.partSurvives) {
            Strings part = Lines(journal, "Part");
            if (!e.exitAtOnce && !part.empty() && part.front() == "Part stay Light") part.erase(part.begin());
            EXPECT_EQ(part, (Strings{"Part exit Light"}));
        }
        EXPECT_EQ(TriggerSystem2D::contactCount(), 0);
    }
}

TEST(TriggerTest, ReEnabledColliderEntersAgain) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    p.part->transform()->SetLocalPosition({0.5f, 0, 0});
    w.Step();
    p.part->SetActive(false);
    w.Step();
    journal.clear();
    p.part->SetActive(true);
    w.Step();
    EXPECT_EQ(Lines(journal, "Light"), (Strings{"Light enter Part", "Light stay Part"}));
}

TEST(TriggerTest, ColliderAddedAtRunTimeJoinsTheNextPass) {
    Journal journal;
    TestWorld w;
    BuildPair(w, journal);
    GameObject* late = w.engine().CreateObject("Late");
    late->AddComponent<Recorder>(&journal);
    late->AddComponent<BoxCollider2D>();
    w.Step();
    EXPECT_EQ(journal, (Strings{"Light enter Late", "Late enter Light", "Light stay Late", "Late stay Light"}));
}

TEST(TriggerTest, WhichPairsReport) {
    Journal journal;
    TestWorld w;
    w.Build([&](Scene& s) {
        // Two plain colliders never report; two triggers do; colliders on one object never pair.
        for (const char* name : {"PlainA", "PlainB"}) {
            GameObject* o = s.CreateObject(name);
            o->AddComponent<BoxCollider2D>();
            o->AddComponent<Recorder>(&journal);
        }
        GameObject* far = s.CreateObject("Far");
        far->transform()->SetLocalPosition({10, 0, 0});
        GameObject* ta = far->CreateChild("TriggerA");
        GameObject* tb = far->CreateChild("TriggerB");
        for (GameObject* o : {ta, tb}) {
            o->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
            o->AddComponent<Recorder>(&journal);
        }
        GameObject* both = s.CreateObject("Both");
        both->transform()->SetLocalPosition({-10, 0, 0});
        both->AddComponent<BoxCollider2D>();
        both->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        both->AddComponent<Recorder>(&journal);
    });
    w.Step();
    EXPECT_EQ(journal, (Strings{"TriggerA enter TriggerB", "TriggerB enter TriggerA", "TriggerA stay TriggerB",
                               "TriggerB stay TriggerA"}));
}

// Filters by the other's tag, as the mosaic does with its parts.
class PartCounter : public Component, public TriggerHandler2D {
public:
    void OnTriggerStay2D(BoxCollider2D& other) override {
        if (other.gameObject()->CompareTag("MosaicPart")) ++parts;
    }
    int parts = 0;
};

TEST(TriggerTest, HandlersSeeTheOtherCollidersTag) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    auto* counter = p.light->AddComponent<PartCounter>();
    // Disabled handlers hear reports too, so what they keep stays right while they are off.
    counter->SetEnabled(false);
    p.part->transform()->SetLocalPosition({0.5f, 0, 0});
    w.Step();
    GameObject* plain = w.engine().CreateObject("Plain");
    plain->AddComponent<BoxCollider2D>();
    w.StepFrames(2);
    EXPECT_EQ(counter->parts, 3);
    EXPECT_EQ(TriggerSystem2D::ContactsOf(*p.lightCollider),
              (std::vector<BoxCollider2D*>{p.partCollider, plain->GetComponent<BoxCollider2D>()}));
}

// Reports arrive after Update has moved things and before LateUpdate, in the same frame.
class Mover : public Component {
public:
    explicit Mover(Journal* journal) : journal_(journal) {}
    int moveOnFrame = -1;

protected:
    void Update() override {
        if (Engine::Current().time().frameCount == moveOnFrame) transform()->SetLocalPosition({0.5f, 0, 0});
        journal_->push_back("update");
    }
    void LateUpdate() override { journal_->push_back("late"); }

private:
    Journal* journal_;
};

TEST(TriggerTest, ThePassRunsAfterUpdateAndBeforeLateUpdate) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    auto* mover = p.part->AddComponent<Mover>(&journal);
    mover->moveOnFrame = static_cast<int>(w.engine().time().frameCount) + 1;
    w.Step();
    EXPECT_EQ(Lines(journal, "update").size(), 1u);
    EXPECT_EQ(journal.front(), "update");
    EXPECT_EQ(journal.back(), "late");
    EXPECT_EQ(journal[1], "Light enter Part");
}

TEST(TriggerTest, OnePassPerFrameInEveryEngine) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("engine " + std::to_string(run));
        Journal journal;  // outlives the world: its teardown reports exits
        TestWorld w;
        Pair p = BuildPair(w, journal);
        p.part->transform()->SetLocalPosition({0.5f, 0, 0});
        // Every collider leaves and comes back: the pass must not be hooked in a second time.
        p.lightCollider->SetEnabled(false);
        p.partCollider->SetEnabled(false);
        p.lightCollider->SetEnabled(true);
        p.partCollider->SetEnabled(true);
        journal.clear();
        w.StepFrames(4);
        EXPECT_EQ(Lines(journal, "Light"),
                  (Strings{"Light enter Part", "Light stay Part", "Light stay Part", "Light stay Part", "Light stay Part"}));
    }
}

// A handler that destroys the other object at once, inside its report.
class Eater : public Component, public TriggerHandler2D {
public:
    void OnTriggerEnter2D(BoxCollider2D& other) override { Engine::Current().DestroyImmediate(other.gameObject()); }
};

TEST(TriggerTest, AHandlerMayDestroyTheOtherObjectInsideItsReport) {
    Journal journal;
    TestWorld w;
    Pair p = BuildPair(w, journal);
    p.light->AddComponent<Eater>();
    GameObject* second = p.holder->CreateChild("Second");
    second->AddComponent<BoxCollider2D>();
    second->AddComponent<Recorder>(&journal);
    p.part->transform()->SetLocalPosition({0.5f, 0, 0});
    w.StepFrames(2);
    // Both parts are eaten on entering: each leaves at once, and nothing reaches them after.
    EXPECT_EQ(Lines(journal, "Light"), (Strings{"Light enter Part", "Light exit Part", "Light enter Second",
                                               "Light exit Second"}));
    EXPECT_EQ(w.engine().FindIncludingInactive("Part"), nullptr);
    EXPECT_EQ(w.engine().FindIncludingInactive("Second"), nullptr);
    EXPECT_EQ(TriggerSystem2D::contactCount(), 0);
    EXPECT_EQ(Physics2D::registeredColliders().size(), 1u);
}

}  // namespace
