#pragma once

// Where a player taps to find an object: the one place both the level fixtures and the
// whole-game tests look for it.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"

namespace play_tests {

// The collider a tap on the object meets: Picture Parts' pieces carry theirs on the cut-out.
inline engine::GameObject* TapColliderOf(const game::GameplayManager& play, const game::ObjectProperties& o) {
    return play.gameMode == game::GameplayManager::kPictureParts ? o.gameObject()->FindDeep("ScenePartImage")
                                                                 : o.gameObject()->Find(game::ObjectProperties::kObjectSpritePath);
}

// A screen point over the object's collider, on the screen, that no interface covers (unless
// `interfaceCounts` is false) and whose tap reaches this object first; none when the object
// shows nowhere free.
inline std::optional<engine::Vector2> TapPointOn(const game::GameplayManager& play, const game::ObjectProperties& o,
                                                 engine::Camera* camera = nullptr, bool interfaceCounts = true) {
    if (!camera) camera = engine::Camera::main();
    engine::GameObject* sprite = TapColliderOf(play, o);
    auto* collider = sprite ? sprite->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!collider || !camera) return std::nullopt;
    // A collider on the interface canvas is placed in its space, the others in the picture's.
    auto* rect = dynamic_cast<engine::RectTransform*>(sprite->transform());
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const engine::Bounds b = collider->bounds();
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::Input& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth()), height = static_cast<float>(input.screenHeight());
    for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            const engine::Vector3 world{b.min().x + (b.max().x - b.min().x) * fx, b.min().y + (b.max().y - b.min().y) * fy, 0};
            const engine::Vector2 s = canvas ? canvas->WorldToScreenPoint(world) : camera->WorldToScreenPoint(world).xy();
            if (s.x < 1 || s.y < 1 || s.x > width - 1 || s.y > height - 1) continue;
            if (interfaceCounts && events && events->Raycast({s.x, s.y})) continue;
            engine::Transform* hit = play.RaycastFunction2D({s.x, s.y, 0}, camera);
            if (hit && play.ObjectOfCollider(hit) == &o) return s;
        }
    return std::nullopt;
}

// The camera a tap at `at` is looked for through, as the play picks it: Find The Difference's
// right half shows the second copy through its own camera.
inline engine::Camera* CameraForTapAt(const game::GameplayManager& play, engine::Vector2 at) {
    const engine::Input& input = engine::Engine::Current().input();
    if (play.gameMode == game::GameplayManager::kFindTheDifference && play.findTheDifferenceCamera &&
        at.x > static_cast<float>(input.screenWidth() / 2))
        if (auto* second = play.findTheDifferenceCamera->GetComponent<engine::Camera>()) return second;
    return engine::Camera::main();
}

// A screen point where a tap reaches the picture but no object that takes a tap: free of the
// interface and inside the screen, whatever its size; none when the picture shows nowhere free.
inline std::optional<engine::Vector2> MissPointOn(const game::GameplayManager& play) {
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::Input& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth()), height = static_cast<float>(input.screenHeight());
    // A grid finer than any object, looked through from the middle out.
    constexpr int kSteps = 32;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i) {
            const int row = kSteps / 2 + ((j % 2) ? -(j + 1) / 2 : j / 2);
            const engine::Vector2 s{width * (static_cast<float>(i) + 0.5f) / kSteps,
                                    height * (static_cast<float>(row) + 0.5f) / kSteps};
            if (events && events->Raycast({s.x, s.y})) continue;
            if (!play.RaycastFunction2D({s.x, s.y, 0}, CameraForTapAt(play, s))) return s;
        }
    return std::nullopt;
}

}  // namespace play_tests
