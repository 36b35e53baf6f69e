/*
 * Moves the light after the finger or to a hinted object, and keeps the list of objects it covers.
 * Update follows one finger once it has been held long enough, or two fingers at once, and stays
 * behind while the pointer is on the interface. A hint flight runs as a separate routine that
 * borrows draggingSpeed and gives it back on arrival. The trigger callbacks fill and empty the
 * list that IsLit searches.
 */
#include "game/play/FlashLightControler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayTaps.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// A missing part or sprite measures zero, which PlaceShades takes as nothing to build around when
// it is the middle part.
Vector2 HalfExtents(const engine::Ref<GameObject>& part) {
    if (!part) return {};
    auto* sprite = part->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return {};
    const engine::Bounds b = sprite->bounds();
    return {b.extents.x, b.extents.y};
}

}  // namespace

const engine::ClassTable& FlashLightControler::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("GoToHintObject", &FlashLightControler::GoToHintObject)
                                  .Method(kCanMoveSetToTrue)
                                  .Coroutine(kGoToHintObjectCoroutine);
    return table;
}

FlashLightControler* FlashLightControler::Of(const GameObject* holder) {
    if (!holder || holder->childCount() == 0) return nullptr;
    return holder->GetChild(0)->GetComponent<FlashLightControler>();
}

void FlashLightControler::Awake() {
    // PlaceShades sets world positions around the origin, so the holder is moved there first.
    if (GameObject* holder = gameObject()->parent()) holder->transform()->SetLocalPosition({0, 0, 0});
    objectsInsideFlashlight.clear();
    isHoldingItem = false;
    startPosition = transform()->localPosition();
    offsetVector = {0, OffsetFor(engine::Screen::height()), 0};
    PlaceShades();
}

void FlashLightControler::PlaceShades() {
    // Shades that are children of the light already move with it; they are placed once, around
    // the light's starting point, so that they abut the lit middle.
    const Vector2 m = HalfExtents(middlePart);
    if (m == Vector2{}) return;
    // Half the middle plus half the shade puts their edges together: with half widths of 2 and 5
    // the left shade sits at -7 and ends at -2, where the middle begins.
    if (leftPart) leftPart->transform()->SetPosition({-(m.x + HalfExtents(leftPart).x), 0, 0});
    if (rightPart) rightPart->transform()->SetPosition({m.x + HalfExtents(rightPart).x, 0, 0});
    if (bottomPart) bottomPart->transform()->SetPosition({0, -(m.y + HalfExtents(bottomPart).y), 0});
    if (topPart) topPart->transform()->SetPosition({0, m.y + HalfExtents(topPart).y, 0});
}

void FlashLightControler::CanMoveSetToTrue() { canMove = true; }

void FlashLightControler::Update() {
    if (!GameplayManager::gameStarted) return;
    const engine::Input& input = engine::Engine::Current().input();
    const int fingers = input.touchCount();
    const bool free = fingers > 0 && !InterfaceHasThePointer();
    if (fingers == 1 && free && !canMove) {
        if (input.GetTouch(0).phase == TouchPhase::Began) {
            // Drops the call left by an earlier press. Otherwise a quick tap followed by a new
            // press would free the light before the new hold is over.
            CancelInvoke(kCanMoveSetToTrue);
            Invoke(kCanMoveSetToTrue, kHoldSeconds);
        }
        return;
    }
    // Two fingers need no hold; the light then follows the first of them.
    if ((fingers == 1 && free && canMove) || (fingers == 2 && free)) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        const Vector2 finger = input.GetTouch(0).position;
        // The offset is added in pixels before the conversion, so the gap between finger and light
        // looks the same at every zoom.
        const Vector3 target =
            camera->ScreenToWorldPoint({finger.x + offsetVector.x, finger.y + offsetVector.y, 0});
        const Vector3 here = transform()->position();
        // Covers a share of the remaining way each frame: a speed of 5 at 0.02 s a frame closes a
        // tenth of the gap, so the light slows as it nears the finger.
        transform()->SetPosition(
            engine::math::Lerp(here, Vector3{target.x, target.y, here.z}, draggingSpeed * engine::Time::deltaTime()));
        return;
    }
    // The delayed call can also arrive after the finger has lifted; this takes the permission back
    // on the next frame without touches.
    if (fingers == 0 && canMove) canMove = false;
}

void FlashLightControler::GoToHintObject() {
    // A second hint while the light is still on its way only changes where it is going.
    if (flying_) return;
    StartCoroutine(kGoToHintObjectCoroutine);
}

engine::Routine FlashLightControler::GoToHintObjectCoroutine() {
    flying_ = true;
    speedBeforeFlight_ = draggingSpeed;
    draggingSpeed = kFlightSpeed;
    while (true) {
        // Position and target are read anew on each pass, which is how a later hint can redirect a
        // flight already under way.
        const Vector3 here = transform()->position();
        const float dx = hintObjectPosition.x - here.x, dy = hintObjectPosition.y - here.y;
        // Steps that cover only a share of the gap would close in without quite arriving, so the
        // flight ends within a small distance and the light is then set exactly on the target.
        if (std::sqrt(dx * dx + dy * dy) <= kArrivalDistance) break;
        // The light keeps its own depth: only x and y fly.
        transform()->SetPosition(engine::math::Lerp(here, Vector3{hintObjectPosition.x, hintObjectPosition.y, here.z},
                                                    draggingSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    draggingSpeed = speedBeforeFlight_;
    const float z = transform()->position().z;
    transform()->SetPosition({hintObjectPosition.x, hintObjectPosition.y, z});
    flying_ = false;
}

// The collider sits two levels below the object that owns it; a shorter chain of parents gives
// null.
ObjectProperties* FlashLightControler::HiddenObjectOf(engine::BoxCollider2D& collider) {
    GameObject* parent = collider.gameObject()->parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->GetComponent<ObjectProperties>() : nullptr;
}

void FlashLightControler::OnTriggerStay2D(engine::BoxCollider2D& other) {
    ObjectProperties* object = HiddenObjectOf(other);
    // This callback repeats while the collider stays inside, so the IsLit test keeps each object
    // in the list once.
    if (!object || IsLit(object)) return;
    objectsInsideFlashlight.push_back(object);
}

void FlashLightControler::OnTriggerExit2D(engine::BoxCollider2D& other) {
    ObjectProperties* object = HiddenObjectOf(other);
    if (!object) return;
    // References whose object has gone are swept out in the same pass.
    std::erase_if(objectsInsideFlashlight, [&](const engine::Ref<ObjectProperties>& o) { return !o || o == object; });
}

bool FlashLightControler::IsLit(const ObjectProperties* object) const {
    // Without this test a null argument would match an emptied reference in the list and count as
    // lit.
    if (!object) return false;
    return std::any_of(objectsInsideFlashlight.begin(), objectsInsideFlashlight.end(),
                       [&](const engine::Ref<ObjectProperties>& o) { return o.get() == object; });
}

}  // namespace game
