#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/TapRule.h"
#include "engine/physics/WorldPointerEvent.h"

namespace engine {

class BoxCollider2D;
class Camera;

// Turns presses of the primary pointer into WorldPointerHandler reports on world colliders.
//
// The primary pointer is finger 0 when it is down, else the first touch, else the mouse's left
// button. Each frame a new press is cast through Camera::main() (none, or a point outside its
// viewport: nothing is pressed) and goes to the topmost collider at that point in the
// Physics2D order, with triggers, queriesIgnore colliders and layers the camera does not show
// left out. That collider takes the press even when its object has no handler: what lies on top
// shields what lies below. A second finger turns the press into a gesture: the pressed object
// gets its up at once, and no click follows.
//
// The UI decides whether a press is its own: SetBlockPredicate installs the question (the event
// system answers whether the pointer's press started over interactive UI). It is asked once,
// when the press begins; a blocked press stays blocked until its release.
//
// Besides the collider reports, every press of the primary pointer is recorded (where it went
// down, how far it strayed, whether a second finger joined, when it ended), so that whoever
// reads taps reads them off one record with a TapRule, in whatever order they were made: the
// record is up to date before any game code runs in the frame. The record of a released press
// stays until the next press.
//
// One per game is enough; Ensure makes it. It updates right after the event system and before
// game code, so game code sees a card's press in the same frame and the predicate sees this
// frame's UI state.
class WorldPointerInput : public Component {
public:
    using BlockPredicate = std::function<bool(int pointerId)>;

    // None (the default) blocks nothing.
    static void SetBlockPredicate(BlockPredicate predicate);
    static bool IsBlocked(int pointerId);

    // The first one on an active object, or a new one on an object "WorldPointerInput" in the
    // scene kept across loads.
    static WorldPointerInput& Ensure();

    // The object that took the current press; none between presses or for a blocked press.
    GameObject* pressedObject() const { return pressedObject_.get(); }
    bool pressing() const { return pressing_; }
    // The primary pointer's current press, or its last one once released.
    const PressRecord& primaryPress() const { return primaryPress_; }

    int executionOrder() const override { return -900; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    enum class Report { Down, Up, Click };

    void Press(int pointerId, Vector2 screen);
    void Release(Vector2 screen, bool canceled);
    // The topmost pressable collider under a screen point through a camera, and the world point.
    static BoxCollider2D* HitUnder(const Camera& camera, Vector2 screen, Vector2& world);
    void Deliver(Report report, GameObject& target, const WorldPointerEvent& event);
    void Clear();
    void Record(bool down, bool up, bool gone, bool gesture, Vector2 screen);

    bool pressing_ = false;
    int pointerId_ = 0;
    Ref<GameObject> pressedObject_;
    Ref<BoxCollider2D> pressedCollider_;
    Ref<Camera> camera_;
    Vector2 pressWorld_;
    PressRecord primaryPress_;
    bool recording_ = false;
};

}  // namespace engine
