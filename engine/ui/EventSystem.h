#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;
struct Touch;

// Turns the frame's input snapshot into pointer events on UI elements.
//
// A component: every scene that shows UI carries one (or the persistent scene does, see
// Ensure), and current() is the one in charge. Only the earliest enabled event system works;
// a second one stays idle and says so in the log. It runs first in the frame's Update pass, so
// game code updating after it already sees this frame's clicks, selection and pointer state.
//
// Hit testing: the topmost raycast-target graphic under the pointer, across every canvas in
// the order they draw (overlay canvases above camera canvases, then sorting order, then
// hierarchy order), and within a canvas later siblings above earlier ones. Skipped: canvases
// whose raycast switch is off, hidden objects, disabled graphics, graphics with raycastTarget
// off, graphics below a canvas group that lets pointers through, and content a scroll view's
// viewport clips away. A graphic with nothing to handle the event still takes the hit: a panel
// shields the buttons below it.
//
// Each touch is a pointer of its own (the mouse is finger 0). A press goes to the receivers
// found from the hit (see PointerHandlers.h) and captures them: the release goes to the element
// that took the press wherever the pointer then is. A release clicks only when the pointer
// never went further than the drag threshold from the press point and the release lands on the
// same clickable element. Once past the threshold a drag begins on the nearest drag receiver;
// when that is another object than the pressed one (a button inside a scroll view), the press
// is handed over: the pressed element gets its pointer-up at once and no click follows.
//
// World input: a press that starts over any UI graphic belongs to the UI for its whole life,
// so world-tap code asks IsPointerBlockedByUI (or the null-safe WorldInputBlocked) before it
// treats a touch as a tap on the picture.
//
// Selection: the last pressed interactable Selectable (button, toggle). A press on anything
// else, UI or world, clears it; code may also set it.
class EventSystem : public Component {
public:
    // The pointer whose position the no-argument queries use: finger 0 when it is down, else
    // the first touch, else the mouse.
    static constexpr int kPrimaryPointer = -1;
    // Distance in reference-resolution units (1920 x 1080 canvas units) a press may wander and
    // still click; scaled to pixels by the pressed element's canvas.
    static constexpr float kDefaultDragThreshold = 10;

    ~EventSystem() override;

    // The event system in charge, or none.
    static EventSystem* current();
    // The current one, or a new one on an object "EventSystem" in the persistent scene.
    static EventSystem& Ensure();
    // For world-tap code: whether the UI owns this pointer. False with no event system.
    static bool WorldInputBlocked(int pointerId = 0);

    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float units) { dragThreshold_ = units < 0 ? 0 : units; }
    // The threshold in screen pixels for a press on that canvas (none: the screen's own scale
    // against the reference resolution).
    float DragThresholdPixels(const Canvas* canvas) const;

    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the canvas the graphic belongs to
        explicit operator bool() const { return object != nullptr; }
    };
    // The topmost graphic under a screen point, and every one, topmost first.
    Hit Raycast(Vector2 screen) const;
    std::vector<Hit> RaycastAll(Vector2 screen) const;

    // Whether any UI graphic is under the pointer (what shields the world).
    bool IsPointerOverUI(int pointerId = kPrimaryPointer) const;
    // Whether the topmost UI graphic under the pointer leads to a receiver that would respond:
    // a pointer handler, with buttons and toggles counting only while interactable.
    bool IsPointerOverInteractive(int pointerId = kPrimaryPointer) const;
    // Whether the topmost hit of the pointer is this object or lies below it.
    bool IsPointerOverObject(int pointerId, const GameObject& object) const;
    // The press of this pointer started over UI (for a pointer held or released this frame),
    // or, with no press, the pointer is over UI now.
    bool IsPointerBlockedByUI(int pointerId = 0) const;
    // A press of this pointer is being tracked (held, not yet released).
    bool IsPointerPressed(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    int executionOrder() const override { return -1000; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerState {
        bool pressed = false;
        Vector2 position, delta, pressPosition;
        Ref<GameObject> hit;          // topmost UI object under the pointer this frame
        Ref<GameObject> pressObject;  // what the event data calls the pressed object
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
        bool pressOverUI = false;
        float thresholdPixels = kDefaultDragThreshold;
        int pressFrame = -1;
        int seenFrame = -1;
    };

    bool IsCurrent() const;
    void Process();
    void ReleaseAll();
    void Press(int id, PointerState& s, const Hit& hit);
    void Move(int id, PointerState& s);
    void Release(int id, PointerState& s, bool canceled);
    PointerEventData MakeEvent(int id, const PointerState& s);
    // Visits the graphics under a point, topmost first, until the visitor returns true.
    template <class F>
    void VisitHits(Vector2 screen, F visit) const;
    const Touch* FindTouch(int pointerId) const;
    Vector2 PointerPosition(int pointerId, bool* present = nullptr) const;
    // The pointer's topmost hit: this frame's processed one, or a fresh raycast.
    GameObject* CurrentHit(int pointerId) const;
    int frame() const;

    float dragThreshold_ = kDefaultDragThreshold;
    Ref<GameObject> selected_;
    std::map<int, PointerState> pointers_;  // node-based: a state stays put while others are added
    bool processing_ = false;
};

}  // namespace engine
