/*
 * Condenses each frame's touches and mouse state into a few flags, then feeds them to Record and
 * on to Press and Release. Press casts into the world and remembers what was hit; Release sends
 * that object its up and, if a second cast lands on it again, a click. Two states run side by
 * side: recording_ and primaryPress_ describe the press itself, while pressing_ and the stored
 * handles govern delivery. The block predicate is static and shared by all instances.
 */
#include "engine/physics/WorldPointerInput.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/WorldPointerHandler.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

WorldPointerInput::BlockPredicate& Blocker() {
    static WorldPointerInput::BlockPredicate predicate;
    return predicate;
}

// With fingers 1 and 2 down and no finger 0, the first listed touch is used. Null means no
// touches, and the caller falls back to the mouse.
const Touch* PrimaryTouch(const Input& input) {
    for (const Touch& t : input.touches())
        if (t.fingerId == 0) return &t;
    return input.touchCount() > 0 ? &input.GetTouch(0) : nullptr;
}

// Indexed by the Report value, so the names must keep the order Down, Up, Click.
const char* NameOf(int report) {
    static const char* const names[] = {"OnWorldPointerDown", "OnWorldPointerUp", "OnWorldPointerClick"};
    return names[report];
}

}  // namespace

void WorldPointerInput::SetBlockPredicate(BlockPredicate predicate) { Blocker() = std::move(predicate); }

bool WorldPointerInput::IsBlocked(int pointerId) {
    const BlockPredicate& predicate = Blocker();
    // Calling an empty std::function throws, hence the test first.
    return predicate && predicate(pointerId);
}

WorldPointerInput& WorldPointerInput::Ensure() {
    Engine& engine = Engine::Current();
    if (WorldPointerInput* existing = engine.FindFirst<WorldPointerInput>()) return *existing;
    GameObject* holder = engine.persistentScene().CreateObject("WorldPointerInput");
    return *holder->AddComponent<WorldPointerInput>();
}

void WorldPointerInput::Update() {
    const Input& input = Engine::Current().input();
    const Touch* primary = PrimaryTouch(input);
    // Backends report a press as a touch, as mouse flags, or both: either counts, and the
    // press state below keeps one press from being seen twice. The mouse flags also carry a
    // press and release that fell in one frame.
    const bool down = (primary && primary->phase == TouchPhase::Began) || input.GetMouseButtonDown(0);
    const bool up = (primary && (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled)) ||
                    input.GetMouseButtonUp(0);
    const bool canceled = primary && primary->phase == TouchPhase::Canceled;
    const Vector2 screen = primary ? primary->position : input.mousePosition();
    const bool gesture = input.touchCount() > 1;
    // A pointer that vanished without a release (focus lost, a backend dropping a finger) must
    // not hold the press forever.
    const bool gone = !primary && !input.GetMouseButton(0) && !down && !up;

    // Recorded before any delivery, so handlers called below read a record that already includes
    // this frame.
    Record(down, up, gone, gesture, screen);
    // The order of these three matters. A gesture or lost pointer ends the old press first,
    // without a click. The release comes last, so a press and release within one frame still give
    // down, up and click. After a gesture has ended the press, the later lift finds pressing_
    // false and does nothing.
    if (pressing_ && (gesture || gone)) Release(screen, true);
    if (down && !pressing_ && !gesture) Press(primary ? primary->fingerId : 0, screen);
    if (up && pressing_) Release(screen, canceled);
}

void WorldPointerInput::Record(bool down, bool up, bool gone, bool gesture, Vector2 screen) {
    const double now = Time::time();
    // Every press is recorded, over a collider or not, blocked or not: what a press was is the
    // reader's question, whether it counts is theirs too.
    if (down) {
        primaryPress_ = PressRecord{};
        primaryPress_.pressPosition = screen;
        primaryPress_.pressTime = now;
        recording_ = true;
    }
    // Once a press has ended, pointer movement no longer changes its record.
    if (!recording_) return;
    // A pointer that is gone has no place: the mouse's says nothing about a vanished finger.
    if (!gone)
        primaryPress_.furthest =
            std::max(primaryPress_.furthest, Vector2::Distance(screen, primaryPress_.pressPosition));
    if (gesture) primaryPress_.gesture = true;
    if (up || gone) {
        primaryPress_.ended = true;
        primaryPress_.endTime = now;
        recording_ = false;
    }
}

// Drops the press without an up report; the press record is left as it was.
void WorldPointerInput::OnDisable() { Clear(); }

void WorldPointerInput::Clear() {
    pressing_ = false;
    pressedObject_ = nullptr;
    pressedCollider_ = nullptr;
    camera_ = nullptr;
}

// The world point is written even when null is returned. The camera's culling mask serves as the
// layer mask, so layers it doesn't show can't be hit.
BoxCollider2D* WorldPointerInput::HitUnder(const Camera& camera, Vector2 screen, Vector2& world) {
    world = camera.ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    if (!camera.pixelRect().Contains(screen)) return nullptr;
    return Physics2D::OverlapPoint(world, camera.cullingMask(), Physics2D::Triggers::Skip);
}

void WorldPointerInput::Press(int pointerId, Vector2 screen) {
    Clear();
    // Set before the checks that may return early: a blocked press, or one that hits nothing,
    // still occupies the pointer until release, so a repeated down signal can't cast it again.
    pressing_ = true;
    pointerId_ = pointerId;
    if (IsBlocked(pointerId)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Vector2 world;
    BoxCollider2D* hit = HitUnder(*camera, screen, world);
    if (!hit) return;
    // Stored before delivery, so a down handler can already ask for pressedObject().
    pressedObject_ = hit->gameObject();
    pressedCollider_ = hit;
    camera_ = camera;
    pressWorld_ = world;
    WorldPointerEvent event{pointerId, screen, world, world, hit, camera};
    Deliver(Report::Down, *hit->gameObject(), event);
}

void WorldPointerInput::Release(Vector2 screen, bool canceled) {
    // The state is copied and cleared before any handler runs, so handlers see no press in
    // progress. The handles turn null if a handler destroys what they refer to.
    const Ref<GameObject> target = pressedObject_;
    const Ref<BoxCollider2D> collider = pressedCollider_;
    const Ref<Camera> camera = camera_;
    const Vector2 pressWorld = pressWorld_;
    const int pointerId = pointerId_;
    Clear();
    if (!target) return;
    // With the camera destroyed there is nothing to convert through, so the press's own world
    // point stands in.
    const Vector2 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : pressWorld;
    const WorldPointerEvent event{pointerId, screen, world, pressWorld, collider.get(), camera.get()};
    Deliver(Report::Up, *target, event);
    // The up handler may have moved, hidden or destroyed things: the click looks afresh.
    if (canceled || !target || !camera) return;
    Vector2 unused;
    BoxCollider2D* hit = HitUnder(*camera, screen, unused);
    // Objects are compared, not colliders: pressing one collider and releasing over another on the
    // same object still clicks.
    if (!hit || hit->gameObject() != target.get()) return;
    WorldPointerEvent click = event;
    // Read again because the up handler may have destroyed the collider since event was filled.
    click.collider = collider.get();
    Deliver(Report::Click, *target, click);
}

void WorldPointerInput::Deliver(Report report, GameObject& target, const WorldPointerEvent& event) {
    // Handles are taken first because a handler may change the component list. Whether a component
    // is enabled is checked just before its turn, so an earlier handler can silence a later one.
    std::vector<Ref<Component>> components;
    for (const auto& c : target.components()) components.emplace_back(c.get());
    for (const auto& ref : components) {
        Component* component = ref.get();
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<WorldPointerHandler*>(component);
        if (!handler) continue;
        try {
            switch (report) {
                case Report::Down: handler->OnWorldPointerDown(event); break;
                case Report::Up: handler->OnWorldPointerUp(event); break;
                case Report::Click: handler->OnWorldPointerClick(event); break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + NameOf(static_cast<int>(report)) + " of '" + component->name() +
                       "': " + e.what());
        } catch (...) {
            Log::Error(std::string("Unknown exception in ") + NameOf(static_cast<int>(report)) + " of '" +
                       component->name() + "'");
        }
    }
}

}  // namespace engine
