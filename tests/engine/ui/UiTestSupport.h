/*
 * Builds small UI scenes for tests and records the pointer events their elements receive.
 * AddCanvas makes a root, AddElement hangs rectangles under it through Place, and the recorder
 * components write what reaches them into a list the test owns. Tap drives a press and a release
 * through the world's input, and ExpectNear compares the resulting vectors.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/support/TestWorld.h"

namespace ui_tests {

// The cast is unchecked, so the object must have been created with a RectTransform, as AddElement
// and AddCanvas do.
inline engine::RectTransform* Rt(engine::GameObject* o) { return static_cast<engine::RectTransform*>(o->transform()); }

// Places an element by its rectangle measured from the parent's lower-left corner, so that on
// a 1920 x 1080 overlay canvas (scale 1) its numbers are screen pixels.
inline void Place(engine::GameObject* o, engine::Rect r) {
    engine::RectTransform* rt = Rt(o);
    // With both anchors on one point the size delta is the element's full size, and with the pivot
    // at the lower-left corner the anchored position is that corner. A test that changes the
    // anchors later must set the position again.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
}

// A UI element with a plain graphic (the hit-test surface) at that rectangle.
inline engine::GameObject* AddElement(engine::GameObject* parent, std::string name, engine::Rect r,
                                      bool withGraphic = true) {
    engine::GameObject* o = parent->CreateChild<engine::RectTransform>(std::move(name));
    Place(o, r);
    // Without a graphic the element has no hit-test surface of its own and serves as a plain
    // container.
    if (withGraphic) o->AddComponent<engine::Graphic>();
    return o;
}

inline engine::GameObject* AddCanvas(engine::Scene& s, std::string name, int sortingOrder = 0) {
    engine::GameObject* root = s.CreateObject<engine::RectTransform>(std::move(name));
    // A higher order is meant for canvases that overlap; one canvas alone can keep the default 0.
    root->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

// Writes every pointer event it takes as "kind:object" into a shared list.
class Recorder : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler,
                 public engine::DragHandler {
public:
    // Not owned: the list must outlive every event sent here. Null switches logging off.
    std::vector<std::string>* log = nullptr;
    engine::PointerEventData last;

    void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const engine::PointerEventData& e) override { Note("click", e); }
    void OnInitializePotentialDrag(const engine::PointerEventData& e) override { Note("potential", e); }
    void OnBeginDrag(const engine::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const engine::PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* kind, const engine::PointerEventData& e) {
        // Copied even when there is no list, so a test can inspect the latest event's data without
        // logging.
        last = e;
        if (log) log->push_back(std::string(kind) + ":" + name());
    }
};

// Presses and clicks only: an element that takes no drag.
class PressRecorder : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerClickHandler {
public:
    // Borrowed from the test, as in Recorder; null means nothing is written.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }

private:
    void Note(const char* kind) {
        // The name is the object's, so an element called "Item" writes "down:Item" and several
        // elements can share one list.
        if (log) log->push_back(std::string(kind) + ":" + name());
    }
};

// Press and release each get their own step, so the event system sees them in separate frames. The
// pointer does not move in between, which keeps the tap from turning into a drag.
inline void Tap(testing_support::TestWorld& w, engine::Vector2 p) {
    w.input().PointerDown(p);
    w.Step();
    w.input().PointerUp();
    w.Step();
}

// Each axis is checked on its own, so a failure tells which one is off; the tolerance is not a
// distance between the points.
inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace ui_tests
