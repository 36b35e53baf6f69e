// The mask's glides onto a target and onto the hint button, and the hands that show the gesture.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "game/play/GameplayManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/play/ObjectProperties.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// The cast gives null for an object whose transform is not a RectTransform, and a null object also
// gives null, so callers need test only the result.
engine::RectTransform* RectOf(engine::GameObject* o) {
    return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
}

// The frame time a glide fixes its speed by. A frame that took no time (the first after a load)
// would fix a speed of nothing and the glide would never end: the usual frame stands in.
float GlideFrameTime() {
    const float dt = engine::Time::deltaTime();
    return dt > 0 ? dt : 1.0f / 60.0f;
}

// Depth is left out, so points at different z count as together once x and y agree.
float DistanceXY(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Glides the mask from where it stands to the canvas position of a world point, then opens input.
// The step is fixed once, as distance times frame time, so a glide takes about a second whatever
// its length: 300 units at 1/60 s gives 5 units a frame, 60 frames.
engine::Routine TutorialManager::MoveHighlight(float initialDelay, Vector3 end, int index) {
    if (initialDelay > 0) co_await engine::WaitForSeconds{initialDelay};
    engine::RectTransform* hole = RectOf(Mask());
    if (!hole) co_return;
    const Vector2 target = CanvasPositionOf(end);
    const float speed = Vector2::Distance(hole->anchoredPosition(), target) * GlideFrameTime();
    while (std::fabs(hole->anchoredPosition().y - target.y) > 1) {
        hole->SetAnchoredPosition(engine::math::MoveTowards(hole->anchoredPosition(), target, speed));
        co_await engine::NextFrame{};
        // The mask is looked up again after each wait, since it may have gone while the routine
        // slept; the glide then ends without opening input.
        hole = RectOf(Mask());
        if (!hole) co_return;
    }
    // The loop watches y alone and stops within 1 unit, so this puts the hole exactly on the
    // target, x included.
    hole->SetAnchoredPosition(target);
    co_await engine::WaitForSeconds{0.25f};
    if (mosaicPart) mosaicPart->SetEnabled(true);
    canClickOnObjects = true;
    // An index of -1 means there is no offered object to make tappable. The bound is checked here
    // because the list may have changed during the glide.
    if (ObjectList* offered = Offered(); index != -1 && offered && index < static_cast<int>(offered->size()))
        SetObjectCollider((*offered)[static_cast<size_t>(index)].get(), true);
    ShowHandClickOnPosition(target);
    ClearText();
}

// Starts from the middle of the view and glides in world units, turning each point back into a
// canvas position. The factor 2.5 shortens the trip to about 0.4 s: 10 units at 1/60 s gives about
// 0.42 a frame, 24 frames.
engine::Routine TutorialManager::MoveHighlightToHint(Vector3 end) {
    engine::GameObject* mask = Mask();
    engine::RectTransform* hole = RectOf(mask);
    engine::Camera* camera = engine::Camera::main();
    if (!hole || !camera) co_return;
    SetObjectPositionToCanvasPosition(mask, camera->ViewportToWorldPoint({0.5f, 0.5f, 0}));
    Vector3 at = WorldOfCanvasPosition(hole->anchoredPosition());
    const float speed = DistanceXY(at, end) * GlideFrameTime() * 2.5f;
    while (std::fabs(at.y - end.y) > 0.1f) {
        const Vector2 next = engine::math::MoveTowards(Vector2{at.x, at.y}, Vector2{end.x, end.y}, speed);
        at = {next.x, next.y, at.z};
        hole->SetAnchoredPosition(CanvasPositionOf(at));
        co_await engine::NextFrame{};
    }
    if (gameMode == 0 && currentStep == 4 && handObjectHolder) {
        SetObjectPositionToCanvasPosition(handObjectHolder.get(), {at.x + 0.26f, at.y - 0.5f, 0});
        handObjectHolder->SetActive(true);
    }
}

// A canvas point of (100, 200) puts the hand at (120, 150).
void TutorialManager::ShowHandClickOnPosition(Vector2 pos) {
    engine::GameObject* hand = handObjectHolder.get();
    if (auto* rect = RectOf(hand)) rect->SetAnchoredPosition(pos + kHandOffset);
    if (!hand) return;
    hand->SetActive(true);
    if (auto* animator = hand->GetComponent<engine::Animator>()) animator->Play("TutorialTap", 0, 0);
}

// Shows the drag from the light to the chosen object, then starts itself again by name. Each pass
// reads both positions afresh, and the repetition ends when a pass finds a piece missing or the
// routine is stopped, as SkipTutorial does.
engine::Routine TutorialManager::MoveHandObjectFromOnePointToAnother() {
    engine::GameObject* hand = handObjectHolder.get();
    engine::RectTransform* rect = RectOf(hand);
    if (!rect || !flashLightHolder || !flashlightTutorialObject) co_return;
    SetObjectPositionToCanvasPosition(hand, flashLightHolder->position());
    rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, -50});
    const Vector3 target = flashlightTutorialObject->transform()->position();
    const Vector3 goal{target.x, target.y - 0.1f, target.z};
    Vector3 at = WorldOfCanvasPosition(rect->anchoredPosition());
    float distance = DistanceXY(at, goal);
    if (auto* animator = hand->GetComponent<engine::Animator>()) animator->Play("FlashlightTap", 0, 0);
    co_await engine::WaitForSeconds{1.2f};
    // A fiftieth of the distance per frame: 5 units gives steps of 0.1, and the loop ends about 48
    // frames later, within 0.2 of the goal. A zero distance gives no speed and skips the loop.
    const float speed = distance * 0.02f;
    while (distance > 0.2f && speed > 0) {
        const Vector2 next = engine::math::MoveTowards(Vector2{at.x, at.y}, Vector2{goal.x, goal.y}, speed);
        at = {next.x, next.y, 0};
        rect->SetAnchoredPosition(CanvasPositionOf(at));
        distance = DistanceXY(at, goal);
        co_await engine::NextFrame{};
    }
    if (auto* animator = hand->GetComponent<engine::Animator>()) animator->Play("FlashlightTapUp", 0, 0);
    co_await engine::WaitForSeconds{1};
    StartCoroutine(kMoveHandObjectFromOnePointToAnother);
}

}  // namespace game
