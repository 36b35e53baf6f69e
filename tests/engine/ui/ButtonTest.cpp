/*
 * Drives buttons and toggles in a small test world with simulated pointer input and checks the
 * events and looks that result. Most button tests start from BuildButton, which sets up an event
 * system, a menu controller and one button on a canvas, then runs one step. Input goes through Tap
 * or the world's pointer calls, and fades need further steps before their final colour or scale
 * can be compared. The toggle tests build their own scenes the same way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace ui_tests;
using testing_support::TestWorld;
using Events = std::vector<std::string>;

namespace {

// A menu's controller, reached by name from button bindings.
class MenuController : public Component {
public:
    // Not owned; it has to be set before a method below runs, since they write through it
    // unchecked. BuildButton points it at the log of the ButtonScene.
    Events* events = nullptr;
    void OpenLevel(int level) { events->push_back("level " + std::to_string(level)); }
    void SetLanguage(const std::string& code) { events->push_back("language " + code); }
    void Close() { events->push_back("close"); }

    ENGINE_CLASS_TABLE()
};

// The strings registered here are the names a button binding is looked up by, so they have to
// match the text given to AddBinding. The table is built once, on the first call, on top of the
// one of Component.
const ClassTable& MenuController::StaticTable() {
    static const auto table = ClassTable::Extending(Component::StaticTable())
                                  .Method("OpenLevel", &MenuController::OpenLevel)
                                  .Method("SetLanguage", &MenuController::SetLanguage)
                                  .Method("Close", &MenuController::Close);
    return table;
}

// The pointers refer to objects in the world's scene. Keep the struct in place after BuildButton,
// because the menu holds the address of its events.
struct ButtonScene {
    Button* button = nullptr;
    Graphic* graphic = nullptr;
    MenuController* menu = nullptr;
    Events events;
};

void BuildButton(TestWorld& w, ButtonScene& b) {
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        b.menu = s.CreateObject("Menu")->AddComponent<MenuController>();
        b.menu->events = &b.events;
        GameObject* canvas = AddCanvas(s, "Canvas");
        GameObject* play = AddElement(canvas, "Play", {100, 100, 300, 100});
        b.graphic = play->GetComponent<Graphic>();
        b.button = play->AddComponent<Button>();
    });
    w.Step();
}

// The centre of the button built above, which spans 100 to 400 across and 100 to 200 down.
constexpr Vector2 kOnButton{250, 150};

TEST(ButtonTest, AClickRunsTheBindingsThenTheListeners) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    // Added before the bindings on purpose of the check: the expected order shows that bindings
    // run first whatever the order of adding.
    b.button->onClick().AddListener([&] { b.events.push_back("listener"); });
    b.button->onClick().AddBinding(b.menu, "OpenLevel", 7);
    // The target can also be a game object, in which case the method is found on its component.
    b.button->onClick().AddBinding(b.menu->gameObject(), "SetLanguage", std::string("tr"));
    Tap(w, kOnButton);
    EXPECT_EQ(b.events, (Events{"level 7", "language tr", "listener"}));

    // Game code replaces its listeners; what the builder bound stays.
    b.events.clear();
    b.button->onClick().RemoveAllListeners();
    b.button->onClick().AddListener([&] { b.events.push_back("new listener"); });
    Tap(w, kOnButton);
    EXPECT_EQ(b.events, (Events{"level 7", "language tr", "new listener"}));

    b.events.clear();
    // Invoke runs the same bindings and listeners without any pointer input.
    b.button->onClick().Invoke();
    EXPECT_EQ(b.events, (Events{"level 7", "language tr", "new listener"}));
}

TEST(ButtonTest, AListenerChangingTheListenersAffectsTheNextClickOnly) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    const int second = b.button->onClick().AddListener([&] { b.events.push_back("second"); });
    b.button->onClick().AddListener([&] { b.events.push_back("third"); });
    // This listener removes itself and the others while the click is still being delivered. The
    // first tap gives "third" and "rebinding"; "after" joins too late for it and runs alone on the
    // second tap.
    b.button->onClick().AddListener([&] {
        b.events.push_back("rebinding");
        b.button->onClick().RemoveAllListeners();
        b.button->onClick().AddListener([&] { b.events.push_back("after"); });
    });
    b.button->onClick().RemoveListener(second);
    Tap(w, kOnButton);
    Tap(w, kOnButton);
    EXPECT_EQ(b.events, (Events{"third", "rebinding", "after"}));
}

TEST(ButtonTest, ABindingToAMissingMethodIsReportedAndABindingToAGoneTargetSkipped) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    w.ExpectError("has no method 'OpenLevl'");
    // The misspelt name is accepted here and reported once the click happens. The binding after it
    // still runs, so "close" is logged.
    b.button->onClick().AddBinding(b.menu, "OpenLevl", 3);
    b.button->onClick().AddBinding(b.menu, "Close");
    Tap(w, kOnButton);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "has no method 'OpenLevl'"));
    EXPECT_EQ(b.events, (Events{"close"}));

    // Only the menu goes; the button keeps its bindings to it. Clearing the log makes sure the
    // warning comes from the next tap.
    w.engine().DestroyImmediate(b.menu->gameObject());
    w.ClearLog();
    Tap(w, kOnButton);
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "target is gone"));
}

TEST(ButtonTest, AMessageCanPressAButton) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    int clicks = 0;
    b.button->onClick().AddListener([&] { ++clicks; });
    // Addressed by the object's name and the method's name; the click is checked after a step.
    w.PostMessage("Play", "Press");
    w.Step();
    EXPECT_EQ(clicks, 1);
}

struct RefusalCase {
    const char* what;
    std::function<void(Button&)> change;
    bool clicks;
};

// The changes are applied to a freshly built button, so rows do not affect one another. The group
// row puts its CanvasGroup on the parent, which shows that the ban reaches down to children.
const RefusalCase kRefusals[] = {
    {"as built", [](Button&) {}, true},
    {"not interactable", [](Button& b) { b.SetInteractable(false); }, false},
    {"component disabled", [](Button& b) { b.SetEnabled(false); }, false},
    {"in a group that forbids interaction", [](Button& b) { b.gameObject()->parent()->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
    {"interactable again", [](Button& b) {
         b.SetInteractable(false);
         b.SetInteractable(true);
     }, true},
};

TEST(ButtonTest, OnlyAnInteractableEnabledButtonClicks) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        ButtonScene b;
        BuildButton(w, b);
        int clicks = 0;
        b.button->onClick().AddListener([&] { ++clicks; });
        c.change(*b.button);
        Tap(w, kOnButton);
        b.button->Press();
        // One click from the tap and one from the direct Press make 2. A refusal gives 0, so Press
        // obeys the same conditions as the pointer.
        EXPECT_EQ(clicks, c.clicks ? 2 : 0);
    }
}

void ExpectColor(Color actual, Color expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ButtonTest, ThePressedTintFadesInAndOutInRealTime) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    // The time scale is set to zero before the press, so the whole fade below runs on real time.
    Time::SetTimeScale(0);  // a frozen game clock does not freeze the feedback
    w.input().PointerDown(kOnButton);
    // The full fade takes 0.1 seconds and goes from 1 to 0.78, so after 0.05 seconds the value is
    // 1 - 0.22 / 2 = 0.89.
    w.Step(0.05);
    // Half way from white to the pressed grey after half the fade.
    ExpectColor(b.graphic->color(), {0.89f, 0.89f, 0.89f, 1});
    w.Step(0.05);
    ExpectColor(b.graphic->color(), {0.78f, 0.78f, 0.78f, 1});
    EXPECT_TRUE(b.button->isPressed());
    // Sliding off the button while held takes the pressed look away.
    w.input().PointerMove({1000, 800});
    w.StepFrames(10);
    EXPECT_FALSE(b.button->isPressed());
    ExpectColor(b.graphic->color(), Color::White());
    // The pointer is still down, so coming back restores the pressed look without a new press.
    w.input().PointerMove(kOnButton);
    w.StepFrames(10);
    ExpectColor(b.graphic->color(), {0.78f, 0.78f, 0.78f, 1});
    w.input().PointerUp();
    w.StepFrames(10);
    ExpectColor(b.graphic->color(), Color::White());
}

TEST(ButtonTest, TheTintMultipliesTheColourTheGameGaveTheGraphic) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    b.graphic->SetAlpha(0.33f);  // a spent hint
    w.StepFrames(10);
    ExpectColor(b.graphic->color(), {1, 1, 1, 0.33f});
    w.input().PointerDown(kOnButton);
    w.StepFrames(10);
    // Colour channels are multiplied one by one: the pressed tint has alpha 1, so the 0.33
    // survives while white drops to 0.78.
    ExpectColor(b.graphic->color(), {0.78f, 0.78f, 0.78f, 0.33f});
    // The game recolours while the button is held: the new colour is the base from now on.
    b.graphic->SetColor({1, 0, 0, 1});
    // One step is enough because the tint has already faded in and is just applied to the new
    // base: 1 x 0.78 for red, 0 for the rest.
    w.Step();
    ExpectColor(b.graphic->color(), {0.78f, 0, 0, 1});
    w.input().PointerUp();
    w.StepFrames(10);
    ExpectColor(b.graphic->color(), {1, 0, 0, 1});
    // Not interactable: greyed and half transparent; disabling the button restores the colour.
    b.button->SetInteractable(false);
    w.StepFrames(10);
    ExpectColor(b.graphic->color(), {0.78f, 0, 0, 0.5f});
    b.button->SetEnabled(false);
    // No step lies between, so disabling restores the colour at once instead of fading.
    ExpectColor(b.graphic->color(), {1, 0, 0, 1});
}

TEST(ButtonTest, AScaleTransitionShrinksTheTargetWhilePressed) {
    TestWorld w;
    ButtonScene b;
    BuildButton(w, b);
    b.button->SetTransition(Selectable::Transition::Scale);
    // A scale other than 1 shows that the shrink is relative: 2 x 0.95 = 1.9 on x and y, while z
    // is left alone.
    b.graphic->transform()->SetLocalScale({2, 2, 1});
    w.input().PointerDown(kOnButton);
    w.StepFrames(10);
    const Vector3 pressed = b.graphic->transform()->localScale();
    EXPECT_NEAR(pressed.x, 1.9f, 1e-4f);
    EXPECT_NEAR(pressed.y, 1.9f, 1e-4f);
    EXPECT_FLOAT_EQ(pressed.z, 1);
    ExpectColor(b.graphic->color(), Color::White());  // no tint with the scale transition
    w.input().PointerUp();
    w.StepFrames(10);
    EXPECT_EQ(b.graphic->transform()->localScale(), (Vector3{2, 2, 1}));
}

TEST(ToggleTest, AClickFlipsItAndTheMarkFollows) {
    TestWorld w;
    Toggle* toggle = nullptr;
    Graphic* mark = nullptr;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* box = AddElement(AddCanvas(s, "Canvas"), "Sound", {100, 100, 100, 100});
        mark = AddElement(box, "Checkmark", {10, 10, 80, 80})->GetComponent<Graphic>();
        toggle = box->AddComponent<Toggle>();
        toggle->SetGraphic(mark);
    });
    w.Step();
    std::vector<bool> changes;
    toggle->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    // The toggle starts off, and its mark is hidden to match before any click.
    EXPECT_FALSE(mark->enabled());
    Tap(w, {150, 150});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    Tap(w, {150, 150});
    // The two taps left it off. This turns it on silently, so the SetIsOn below finds nothing to
    // change and the list keeps its two entries; the mark follows all the same.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no report
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mark->enabled());
}

TEST(ToggleTest, AGroupKeepsExactlyOneOn) {
    TestWorld w;
    Toggle* toggles[3] = {};
    ToggleGroup* group = nullptr;
    w.Build([&](Scene& s) {
        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = AddCanvas(s, "Canvas");
        group = canvas->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The boxes start at x = 100, 300 and 500, so the taps at x = 350 hit the second one.
            toggles[i] = AddElement(canvas, "Day" + std::to_string(i), {100.0f + 200 * i, 100, 100, 100})->AddComponent<Toggle>();
            toggles[i]->SetGroup(group);
        }
        // Done once all three have joined, so the group starts with one toggle on.
        toggles[0]->SetIsOn(true);
    });
    w.Step();
    auto states = [&] { return std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; };
    Tap(w, {350, 150});
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    Tap(w, {350, 150});  // the one that is on stays on
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    // With switching off allowed, the same tap that had no effect before now leaves the group with
    // none on.
    group->SetAllowSwitchOff(true);
    Tap(w, {350, 150});
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    toggles[2]->SetIsOn(true);
    // Changes from code follow the group rule as well: turning on the first switches off the
    // third.
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
}

}  // namespace
