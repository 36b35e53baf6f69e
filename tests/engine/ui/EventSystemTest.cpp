/*
 * Drives the event system with simulated pointers and touches, and checks which element answers
 * and in what order. A typical test builds a scene, steps the world once, then changes the input
 * and steps again so that the event system sees the change as a frame of its own. Recording
 * components append strings such as "down:A" to one shared log, and comparing that log whole also
 * catches events that are extra, missing or out of order. Other tests ask the event system
 * directly what lies under a point, whether the pointer is over the UI, or what is selected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace ui_tests;
using testing_support::TestWorld;
using Events = std::vector<std::string>;

namespace {

// One overlay canvas with two recording elements side by side and an event system.
struct TwoElements {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    // Both recorders write here through a pointer, so this struct has to stay where it is while
    // the world steps.
    Events events;
};

// Fills the caller's struct instead of returning one, because the recorders keep the address of
// its log. A spans x 100 to 500 and B 900 to 1300, both y 100 to 300, which leaves an empty gap of
// 400 between them.
void BuildTwo(TestWorld& w, TwoElements& t) {
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        t.a = AddElement(canvas, "A", {100, 100, 400, 200});
        t.b = AddElement(canvas, "B", {900, 100, 400, 200});
        t.a->AddComponent<Recorder>()->log = &t.events;
        t.b->AddComponent<Recorder>()->log = &t.events;
    });
    w.Step();
}

// The pointer goes from A to B, 800 px, far past the drag threshold. A keeps the whole gesture:
// drag events start with the move, the release comes before the end of the drag, and B hears
// nothing. There is no click either.
TEST(EventSystemTest, TheReleaseReachesThePressedElementWhereverThePointerIs) {
    TestWorld w;
    TwoElements t;
    BuildTwo(w, t);
    w.input().PointerDown({300, 200});
    w.Step();
    w.input().PointerMove({1100, 200});  // over B now
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(t.events, (Events{"down:A", "potential:A", "begin:A", "drag:A", "up:A", "end:A"}));
}

TEST(EventSystemTest, AReleaseOffThePressedElementInEmptySpaceStillReachesIt) {
    TestWorld w;
    TwoElements t;
    BuildTwo(w, t);
    // With the first recorder off, the log holds only what the press recorder hears, and A no
    // longer has an enabled component that logs drags.
    t.a->GetComponent<Recorder>()->SetEnabled(false);
    auto* press = t.a->AddComponent<PressRecorder>();
    press->log = &t.events;
    w.input().PointerDown({300, 200});
    w.Step();
    // This point is right of A, left of B and below both, so the release happens over no element.
    w.input().PointerMove({700, 900});
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(t.events, (Events{"down:A", "up:A"}));
}

// One pointer path and whether it should end in a click. An empty path is a press and release on
// the spot.
struct ClickCase {
    const char* what;
    int width, height;
    std::vector<Vector2> path;  // pointer offsets from the press point, in screen pixels
    bool clicks;
};

// The distance that counts is the one from the press point, not the length of the path. In the
// wobbling case the pointer travels about 17 px between its first two offsets, yet those lie only
// 8.6 and 8.5 px from the press, so it still clicks. Going out 30 px and back does not, though it
// ends where it began: once the threshold is passed the click is lost for good. At 3840 x 2160 the
// scale is 2, so the limit is 20 px, between the 15 and 21 tried here.
const ClickCase kClickCases[] = {
    {"still", 1920, 1080, {}, true},
    {"9 px at scale 1", 1920, 1080, {{9, 0}}, true},
    {"11 px at scale 1", 1920, 1080, {{11, 0}}, false},
    {"8 px each way is 11.3 px", 1920, 1080, {{8, 8}}, false},
    {"out past the threshold and back", 1920, 1080, {{30, 0}, {0, 0}}, false},
    {"wobbling inside the threshold", 1920, 1080, {{-7, 5}, {6, -6}, {2, 2}}, true},
    // At 1280 x 720 the canvas scale is 2/3: the threshold of 10 canvas units is 6.67 px.
    {"6 px at 1280 x 720", 1280, 720, {{6, 0}}, true},
    {"8 px at 1280 x 720", 1280, 720, {{8, 0}}, false},
    {"15 px at 3840 x 2160", 3840, 2160, {{0, 15}}, true},
    {"21 px at 3840 x 2160", 3840, 2160, {{0, 21}}, false},
};

TEST(EventSystemTest, ADragPastTheThresholdGivesNoClick) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.input().SetScreen(c.width, c.height);
        Events events;
        w.Build([&](Scene& s) {
            s.CreateObject("EventSystem")->AddComponent<EventSystem>();
            GameObject* canvas = AddCanvas(s, "Canvas");
            AddElement(canvas, "Button", {100, 100, 600, 400})->AddComponent<PressRecorder>()->log = &events;
        });
        w.Step();
        // The three screen sizes share one aspect ratio, so width alone gives the canvas scale. At
        // 1280 it is 2/3, and the press at canvas point (400, 300) lands on pixel (266.7, 200).
        const float scale = c.width / 1920.0f;
        const Vector2 press{400 * scale, 300 * scale};
        w.input().PointerDown(press);
        w.Step();
        // Each offset is added to the press point, not to the previous position, and gets a frame
        // of its own. The button reaches at least 200 canvas units from the press on every side,
        // so no path leaves it: a missing click can only come from the distance.
        for (Vector2 offset : c.path) {
            w.input().PointerMove(press + offset);
            w.Step();
        }
        w.input().PointerUp();
        w.Step();
        // The release is expected in both cases; only the click depends on the distance.
        const Events expected = c.clicks ? Events{"down:Button", "up:Button", "click:Button"} : Events{"down:Button", "up:Button"};
        EXPECT_EQ(events, expected);
    }
}

// The pointer moves 8 px, from x 198 on Left to x 206 on Right, so distance alone would allow a
// click. Left still gets the release because it was pressed, but neither button gets a click,
// since press and release were over different ones.
TEST(EventSystemTest, AReleaseOnAnotherClickableElementIsNoClick) {
    TestWorld w;
    Events events;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        // Two buttons 4 px apart: a move well inside the threshold crosses from one to the other.
        AddElement(canvas, "Left", {100, 100, 100, 100})->AddComponent<PressRecorder>()->log = &events;
        AddElement(canvas, "Right", {204, 100, 100, 100})->AddComponent<PressRecorder>()->log = &events;
    });
    w.Step();
    w.input().PointerDown({198, 150});
    w.Step();
    w.input().PointerMove({206, 150});
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(events, (Events{"down:Left", "up:Left"}));
}

// Taps the same two points twice, first with the raycasters on and then with them off. The second
// round must reach what lies below, although the canvases and their elements are still active.
TEST(EventSystemTest, ACanvasWithItsRaycasterOffIsNotHit) {
    TestWorld w;
    Events events;
    Canvas* top = nullptr;
    Canvas* nested = nullptr;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* below = AddCanvas(s, "Below", 0);
        // Covers the whole canvas, so a tap that passes through Over or Card is sure to land here
        // and show up in the log.
        AddElement(below, "Under", {0, 0, 1920, 1080})->AddComponent<PressRecorder>()->log = &events;
        // A card with a canvas of its own that draws with the one below, as carousel cards do.
        GameObject* card = AddElement(below, "Card", {1000, 100, 400, 400});
        nested = card->AddComponent<Canvas>();
        // Card is a sibling of Under, not its child. When its canvas stops taking raycasts, Under
        // is reached as a new hit and not by bubbling up from Card.
        card->AddComponent<PressRecorder>()->log = &events;
        GameObject* above = AddCanvas(s, "Above", 1);
        top = above->GetComponent<Canvas>();
        AddElement(above, "Over", {100, 100, 400, 400})->AddComponent<PressRecorder>()->log = &events;
    });
    w.Step();

    // The first point lies in Over, which spans 100 to 500 on both axes; the second lies in Card,
    // x 1000 to 1400.
    Tap(w, {300, 300});
    Tap(w, {1200, 300});
    EXPECT_EQ(events, (Events{"down:Over", "up:Over", "click:Over", "down:Card", "up:Card", "click:Card"}));

    // Emptied so that the second comparison sees only the taps made after the switch.
    events.clear();
    top->SetRaycastEnabled(false);
    nested->SetRaycastEnabled(false);
    Tap(w, {300, 300});
    Tap(w, {1200, 300});
    EXPECT_EQ(events, (Events{"down:Under", "up:Under", "click:Under", "down:Under", "up:Under", "click:Under"}));
}

// The scene for the stacking order: who is on top where (x along the bottom strip).
//   High (overlay, order 5, first in the hierarchy): H 0..200
//   Low (overlay, order 0): L 0..400 with child LChild 300..350; siblings S1 500..700 and
//     S2 600..800; LE 850..950; LW 1100..1150
//   Equal (overlay, order 0, after Low): E 800..1000
//   World (camera canvas, order 100): W 1000..1200
struct StackCase {
    // Screen x of the probe; the y is fixed at 50, halfway down the 100 tall strip.
    float x;
    const char* expected;
};

const StackCase kStack[] = {
    {100, "H"},       // a higher sorting order wins over hierarchy order
    {250, "L"},
    {320, "LChild"},  // a child lies over its parent
    {550, "S1"},
    {650, "S2"},      // the later sibling lies over the earlier one
    {750, "S2"},
    {900, "E"},       // equal orders: the later canvas in the hierarchy is on top
    {1120, "LW"},     // overlay canvases lie over camera canvases whatever the orders
    {1050, "W"},
    {1500, ""},
};

// Builds overlapping elements on four canvases and probes along the strip. Each overlap sets one
// ordering rule against another, so the creation order below is part of the test: moving a canvas
// or a sibling changes who should win.
TEST(EventSystemTest, TheTopmostElementWinsBySortingOrderThenHierarchy) {
    TestWorld w;
    EventSystem* es = nullptr;
    w.Build([&](Scene& s) {
        es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        // The only camera in the scene. The World canvas is switched to camera mode further down
        // without being given a camera of its own.
        GameObject* camera = s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        // Made first but with order 5. Low comes later in the hierarchy and also covers x 0 to
        // 200, so H can win at x 100 only through its order.
        GameObject* high = AddCanvas(s, "High", 5);
        AddElement(high, "H", {0, 0, 200, 100});
        GameObject* low = AddCanvas(s, "Low", 0);
        GameObject* l = AddElement(low, "L", {0, 0, 400, 100});
        AddElement(l, "LChild", {300, 0, 50, 100});
        AddElement(low, "S1", {500, 0, 200, 100});
        AddElement(low, "S2", {600, 0, 200, 100});
        AddElement(low, "LE", {850, 0, 100, 100});
        AddElement(low, "LW", {1100, 0, 50, 100});
        // Same order as Low but made after it, so at x 900 only the hierarchy decides between E
        // and LE.
        GameObject* equal = AddCanvas(s, "Equal", 0);
        AddElement(equal, "E", {800, 0, 200, 100});
        GameObject* world = AddCanvas(s, "World", 100);
        world->GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        AddElement(world, "W", {1000, 0, 200, 100});
    });
    w.Step();
    for (const StackCase& c : kStack) {
        SCOPED_TRACE(c.x);
        const EventSystem::Hit hit = es->Raycast({c.x, 50});
        // A miss carries no object, so it is turned into an empty name before the comparison
        // instead of being dereferenced.
        EXPECT_EQ(hit ? hit.object->name() : std::string(), c.expected);
    }
    // Everything under a point, topmost first.
    std::vector<std::string> all;
    for (const auto& h : es->RaycastAll({320, 50})) all.push_back(h.object->name());
    EXPECT_EQ(all, (std::vector<std::string>{"LChild", "L"}));
}

// A change made to the Over element or its parent, and the name of the element that a ray at the
// same point should hit afterwards.
struct SkipCase {
    const char* what;
    // Runs on a scene that has already been stepped, so it tests a change at run time and not only
    // the initial setup.
    std::function<void(GameObject* over)> change;
    const char* hit;
};

const SkipCase kSkips[] = {
    {"nothing changed", [](GameObject*) {}, "Over"},
    {"inactive", [](GameObject* o) { o->SetActive(false); }, "Under"},
    {"graphic disabled", [](GameObject* o) { o->GetComponent<Graphic>()->SetEnabled(false); }, "Under"},
    {"raycast target off", [](GameObject* o) { o->GetComponent<Graphic>()->SetRaycastTarget(false); }, "Under"},
    {"group lets pointers through",
     [](GameObject* o) { o->parent()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "Under"},
    {"inner group ignores the outer one",
     [](GameObject* o) {
         // The outer group alone would let the pointer through to Under. The inner group cuts Over
         // off from it and blocks raycasts itself, so Over is hit again.
         o->parent()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         o->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
     },
     "Over"},
    {"group disabled", [](GameObject* o) {
         // The setting that lets pointers through stays on the group, but a disabled group has no
         // say, so Over is hit as if the group were not there.
         auto* g = o->parent()->AddComponent<CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
     }, "Over"},
    {"handler disabled: the hit stays, the receiver goes",
     [](GameObject* o) { o->GetComponent<PressRecorder>()->SetEnabled(false); }, "Over"},
};

// Every case gets a world of its own, so one change cannot leak into the next. The ray shows which
// element is hit and the tap shows who receives the events; the two differ when the hit element
// has its receiver switched off.
TEST(EventSystemTest, HiddenDisabledAndTransparentElementsAreSkipped) {
    for (const SkipCase& c : kSkips) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        EventSystem* es = nullptr;
        GameObject* over = nullptr;
        Events events;
        w.Build([&](Scene& s) {
            es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
            GameObject* canvas = AddCanvas(s, "Canvas");
            AddElement(canvas, "Under", {0, 0, 1000, 1000})->AddComponent<PressRecorder>()->log = &events;
            // Holder lies over Under and covers the same area, so it must not be a hit itself:
            // with Over inactive, the ray at (200, 200) has to reach Under. It exists to give the
            // cases a parent to put a group on.
            GameObject* holder = AddElement(canvas, "Holder", {0, 0, 1000, 1000}, false);
            over = AddElement(holder, "Over", {100, 100, 300, 300});
            over->AddComponent<PressRecorder>()->log = &events;
        });
        w.Step();
        c.change(over);
        w.Step();
        const EventSystem::Hit hit = es->Raycast({200, 200});
        // Stops this test here on a miss, because the next line reads the hit object's name.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.object->name(), c.hit);
        Tap(w, {200, 200});
        // A disabled receiver on the hit element: the press reaches nobody at all.
        const bool silent = std::string(c.what).starts_with("handler disabled");
        // Over stays the hit, and no ancestor of it has a receiver. Under is a sibling, so it does
        // not get the press in its place. The case is recognised by the start of its label, so
        // rewording the label changes what is expected here.
        EXPECT_EQ(events.empty(), silent);
        if (!silent) {
            // A completed tap ends with the click, so the last entry names the element that
            // received it.
            EXPECT_EQ(events.back(), std::string("click:") + c.hit);
        }
    }
}

// The curtain comes later than the button and covers it, but handles nothing. The pointer
// therefore counts as over the UI but not over something interactive, and the tap is swallowed: it
// does not pass to the sibling underneath.
TEST(EventSystemTest, APanelShieldsTheButtonsBelowIt) {
    TestWorld w;
    Events events;
    EventSystem* es = nullptr;
    w.Build([&](Scene& s) {
        es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        AddElement(canvas, "Button", {100, 100, 300, 300})->AddComponent<PressRecorder>()->log = &events;
        AddElement(canvas, "Curtain", {0, 0, 1920, 1080});
    });
    w.Step();
    w.input().PointerMove({200, 200});
    w.Step();
    EXPECT_TRUE(es->IsPointerOverUI());
    EXPECT_FALSE(es->IsPointerOverInteractive());
    Tap(w, {200, 200});
    EXPECT_TRUE(events.empty());
}

// Label is what the ray hits, and the events climb from it to the first ancestor with an enabled
// receiver and stop there. Outer hears nothing while Middle's receiver is on, and gets all three
// events once it is off.
TEST(EventSystemTest, EventsBubbleToTheNearestEnabledReceiverAbove) {
    TestWorld w;
    Events events;
    PressRecorder* inner = nullptr;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        GameObject* outer = AddElement(canvas, "Outer", {100, 100, 600, 600});
        outer->AddComponent<PressRecorder>()->log = &events;
        // Rectangles are relative to the parent, so Label starts at 100 + 50 + 50 = 200 on each
        // axis and the tap at (220, 220) falls on it.
        GameObject* middle = AddElement(outer, "Middle", {50, 50, 400, 400});
        inner = middle->AddComponent<PressRecorder>();
        inner->log = &events;
        AddElement(middle, "Label", {50, 50, 100, 50});  // a graphic that handles nothing
    });
    w.Step();
    Tap(w, {220, 220});  // on the label
    EXPECT_EQ(events, (Events{"down:Middle", "up:Middle", "click:Middle"}));
    events.clear();
    inner->SetEnabled(false);
    Tap(w, {220, 220});
    EXPECT_EQ(events, (Events{"down:Outer", "up:Outer", "click:Outer"}));
}

struct OverCase {
    Vector2 point;
    // The second answer is the narrower one: in the cases below it is true only where the first is
    // true as well.
    bool overUI, interactive;
    const char* what;
};

TEST(EventSystemTest, KnowsWhenThePointerIsOverAnInteractiveElement) {
    TestWorld w;
    EventSystem* es = nullptr;
    w.Build([&](Scene& s) {
        es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        GameObject* play = AddElement(canvas, "Play", {0, 0, 200, 200});
        play->AddComponent<Button>();
        // Has no handler of its own, so a pointer here counts as interactive only through the
        // button above it.
        AddElement(play, "Label", {50, 50, 100, 100});
        AddElement(canvas, "Locked", {300, 0, 200, 200})->AddComponent<Button>()->SetInteractable(false);
        AddElement(canvas, "Off", {600, 0, 200, 200})->AddComponent<Button>()->SetEnabled(false);
        AddElement(canvas, "Panel", {900, 0, 200, 200});
        GameObject* grouped = AddElement(canvas, "Grouped", {1200, 0, 200, 200});
        grouped->AddComponent<Button>();
        grouped->AddComponent<CanvasGroup>()->SetInteractable(false);
        // No button here: an element with an enabled pointer handler counts as interactive too.
        AddElement(canvas, "Tile", {1500, 0, 200, 200})->AddComponent<Recorder>();
    });
    w.Step();
    const OverCase cases[] = {
        {{20, 20}, true, true, "a button"},
        {{100, 100}, true, true, "a button's label"},
        {{400, 100}, true, false, "a button that is not interactable"},
        {{700, 100}, true, false, "a switched-off button"},
        {{1000, 100}, true, false, "a plain panel"},
        {{1300, 100}, true, false, "a button in a non-interactable group"},
        {{1600, 100}, true, true, "any pointer handler"},
        {{1000, 800}, false, false, "nothing"},
    };
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.input().PointerMove(c.point);  // hovering: the mouse with no button held
        w.Step();
        EXPECT_EQ(es->IsPointerOverUI(), c.overUI);
        EXPECT_EQ(es->IsPointerOverInteractive(), c.interactive);
        // The same answers while pressed, from the touch.
        w.input().PointerDown(c.point);
        w.Step();
        EXPECT_EQ(es->IsPointerOverUI(0), c.overUI);
        EXPECT_EQ(es->IsPointerOverInteractive(0), c.interactive);
        // Released before the next case, so that its move is a hover and not a drag from this
        // point.
        w.input().PointerUp();
        w.Step();
    }
}

// Pressing something that cannot be selected clears the selection, whether that is empty space, a
// locked button or a plain panel. Play is tapped again before each of these so that there is a
// selection to lose.
TEST(EventSystemTest, TheSelectionIsTheLastPressedInteractableElement) {
    TestWorld w;
    EventSystem* es = nullptr;
    GameObject* play = nullptr;
    w.Build([&](Scene& s) {
        es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        play = AddElement(canvas, "Play", {0, 0, 200, 200});
        play->AddComponent<Button>();
        AddElement(canvas, "Locked", {300, 0, 200, 200})->AddComponent<Button>()->SetInteractable(false);
        AddElement(canvas, "Panel", {600, 0, 200, 200});
    });
    w.Step();
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    Tap(w, {100, 100});
    EXPECT_EQ(es->currentSelectedGameObject(), play);  // stays after the release
    Tap(w, {1500, 800});                                  // the world
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    Tap(w, {100, 100});
    Tap(w, {400, 100});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    Tap(w, {100, 100});
    Tap(w, {700, 100});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    // Cleared already in the frame of the press, before game code updates.
    Tap(w, {100, 100});
    w.input().PointerDown({1500, 800});
    // Only the press has been stepped, not the release, so the selection has to be cleared by the
    // press itself.
    w.Step();
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

// Game code that reads the world-tap answer in its own Update, as the level's tap detection does.
class WorldTapProbe : public Component {
public:
    // One entry for each frame in which a touch was present, so its length also shows how many
    // frames the press lasted.
    std::vector<bool> blocked;

protected:
    void Update() override {
        // The frame of the release still reports its touch, which is why a press, a move and a
        // release give three entries. Frames without a touch add nothing.
        if (Input::Current().touchCount() > 0) blocked.push_back(EventSystem::WorldInputBlocked(0));
    }
};

// The bar fills y 0 to 200. The answer is settled where the press begins and stays the same while
// the pointer crosses the bar's edge in either direction.
TEST(EventSystemTest, APressThatStartsOverTheUiIsTheUisForItsWholeLife) {
    TestWorld w;
    WorldTapProbe* probe = nullptr;
    w.Build([&](Scene& s) {
        // The probe is made before the event system, yet the event system runs first.
        probe = s.CreateObject("Level")->AddComponent<WorldTapProbe>();
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        AddElement(canvas, "Bar", {0, 0, 1920, 200});
    });
    w.Step();
    // On the bar, then off it onto the picture: blocked throughout, the release frame included.
    w.input().PointerDown({500, 100});
    w.Step();
    w.input().PointerMove({500, 600});
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(probe->blocked, (std::vector<bool>{true, true, true}));
    // On the picture, then over the bar: the world keeps it.
    probe->blocked.clear();
    w.input().PointerDown({500, 600});
    w.Step();
    w.input().PointerMove({500, 100});
    w.Step();
    w.input().PointerUp();
    w.Step();
    EXPECT_EQ(probe->blocked, (std::vector<bool>{false, false, false}));
}

// The press lands on the bar, but without an event system the world is not blocked. Then the first
// call to Ensure makes one in the persistent scene, and a second call returns that same one
// instead of adding another.
TEST(EventSystemTest, WithoutAnEventSystemNothingBlocksTheWorld) {
    TestWorld w;
    w.Build([&](Scene& s) { AddElement(AddCanvas(s, "Canvas"), "Bar", {0, 0, 1920, 200}); });
    w.input().PointerDown({500, 100});
    w.Step();
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(EventSystem::WorldInputBlocked());
    EventSystem& made = EventSystem::Ensure();
    EXPECT_EQ(EventSystem::current(), &made);
    EXPECT_EQ(made.gameObject()->scene(), &w.engine().persistentScene());
    EXPECT_EQ(&EventSystem::Ensure(), &made);
}

// The second event system logs a warning and does nothing while the first is there, so the tap is
// delivered once. When the first one's object goes inactive, the second becomes the current one.
TEST(EventSystemTest, OnlyTheFirstEventSystemWorks) {
    TestWorld w;
    Events events;
    EventSystem* first = nullptr;
    w.Build([&](Scene& s) {
        first = s.CreateObject("First")->AddComponent<EventSystem>();
        s.CreateObject("Second")->AddComponent<EventSystem>();
        AddElement(AddCanvas(s, "Canvas"), "Button", {0, 0, 200, 200})->AddComponent<PressRecorder>()->log = &events;
    });
    w.Step();
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "stays idle"));
    EXPECT_EQ(EventSystem::current(), first);
    Tap(w, {100, 100});
    EXPECT_EQ(events, (Events{"down:Button", "up:Button", "click:Button"}));  // once, not twice
    first->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current()->name(), "Second");
}

// Finger 0 holds still on A while finger 1 presses and leaves B. Each press ends in its own
// release and click, and lifting finger 1 does not disturb the press on A.
TEST(EventSystemTest, EachFingerIsAPointerOfItsOwn) {
    TestWorld w;
    TwoElements t;
    BuildTwo(w, t);
    w.input().QueueTouches({Touch{0, {300, 200}, {}, TouchPhase::Began}, Touch{1, {1100, 200}, {}, TouchPhase::Began}});
    w.Step();
    w.input().QueueTouches({Touch{0, {300, 200}, {}, TouchPhase::Stationary}, Touch{1, {1100, 200}, {}, TouchPhase::Ended}});
    w.Step();
    w.input().QueueTouches({Touch{0, {300, 200}, {}, TouchPhase::Ended}});
    w.Step();
    EXPECT_EQ(t.events, (Events{"down:A", "potential:A", "down:B", "potential:B", "up:B", "click:B", "up:A", "click:A"}));
}

TEST(EventSystemTest, AFingerThatVanishesIsLiftedWithoutAClick) {
    TestWorld w;
    TwoElements t;
    BuildTwo(w, t);
    w.input().QueueTouches({Touch{0, {300, 200}, {}, TouchPhase::Began}, Touch{1, {1100, 200}, {}, TouchPhase::Began}});
    w.Step();
    // Multi-touch switched off mid-press: the snapshot keeps only the first finger.
    w.engine().input().SetMultiTouchEnabled(false);
    // Both fingers are queued as ended, but the event system sees only finger 0. A gets a normal
    // release and click. Finger 1 is simply gone from the snapshot, so B is released without a
    // click, which frees it from the press without setting anything off.
    w.input().QueueTouches({Touch{0, {300, 200}, {}, TouchPhase::Ended}, Touch{1, {1100, 200}, {}, TouchPhase::Ended}});
    w.Step();
    EXPECT_EQ(t.events, (Events{"down:A", "potential:A", "down:B", "potential:B", "up:A", "click:A", "up:B"}));
}

// Destroys its own object the moment it is pressed, as a pop-up that closes on touch.
class DestroyOnPress : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    int ups = 0, clicks = 0;
    // The object goes away while its own press is still being delivered, so the event system is
    // left with a pressed element that no longer exists.
    void OnPointerDown(const PointerEventData&) override { Engine::Current().DestroyImmediate(gameObject()); }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// The release of the first tap is at the same point, where Under is now uncovered, yet it goes to
// nobody because the press belonged to the popup. Only the second tap, a new press, reaches Under.
TEST(EventSystemTest, AnElementDestroyedByItsOwnPressIsForgotten) {
    TestWorld w;
    Events events;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        AddElement(canvas, "Under", {0, 0, 400, 400})->AddComponent<PressRecorder>()->log = &events;
        AddElement(canvas, "Popup", {0, 0, 400, 400})->AddComponent<DestroyOnPress>();
    });
    w.Step();
    Tap(w, {100, 100});
    EXPECT_EQ(w.engine().Find("Canvas/Popup"), nullptr);
    EXPECT_TRUE(events.empty());  // the release does not fall through to what was below
    Tap(w, {100, 100});
    EXPECT_EQ(events, (Events{"down:Under", "up:Under", "click:Under"}));
}

// The element is far larger than the canvas, so a miss cannot come from its bounds. Only the
// camera's viewport keeps x 400, in the left half of the screen, from hitting, while x 1400 lies
// in the right half and hits.
TEST(EventSystemTest, ACameraCanvasIsHitThroughItsCameraViewport) {
    TestWorld w;
    EventSystem* es = nullptr;
    w.Build([&](Scene& s) {
        es = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* cam = s.CreateObject("Second Camera");
        cam->transform()->SetPosition({50, 0, -10});
        Camera* camera = cam->AddComponent<Camera>();
        camera->SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
        GameObject* canvas = AddCanvas(s, "Canvas");
        canvas->GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvas->GetComponent<Canvas>()->SetWorldCamera(camera);
        // Across the whole canvas, which covers only the camera's half of the screen.
        AddElement(canvas, "Everywhere", {-2000, -2000, 6000, 6000});
    });
    w.Step();
    EXPECT_FALSE(es->Raycast({400, 500}));
    EXPECT_TRUE(es->Raycast({1400, 500}));
}

}  // namespace
