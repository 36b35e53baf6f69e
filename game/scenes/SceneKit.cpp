/*
 * Creates the common objects of a scene and returns the camera or canvas so the caller can adjust
 * it further.
 */
#include "game/scenes/SceneKit.h"

#include "engine/render/RectTransform.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Camera* SceneKit::MainCamera(engine::Scene& scene, engine::Color background) {
    engine::GameObject* o = scene.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform()->SetPosition({0, 0, -10});
    auto* camera = o->AddComponent<engine::Camera>();
    // Orthographic size is half the view's height, so 10.8 world units are visible from top to
    // bottom.
    camera->SetOrthographicSize(5.4f);
    camera->SetBackgroundColor(background);
    return camera;
}

engine::Canvas* SceneKit::RootCanvas(engine::Scene& scene, std::string name, int order) {
    engine::GameObject* o = scene.CreateObject<engine::RectTransform>(std::move(name));
    auto* canvas = o->AddComponent<engine::Canvas>();
    // A match of 1 scales by height alone; extra screen width adds canvas width.
    canvas->SetMatchWidthOrHeight(1);
    canvas->SetSortingOrder(order);
    return canvas;
}

engine::Canvas* SceneKit::Layer(engine::GameObject* object, int order) {
    auto* canvas = object->AddComponent<engine::Canvas>();
    // Without the override a nested canvas would take its parent's sorting, and the order set next
    // would have no effect.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    return canvas;
}

void SceneKit::Events(engine::Scene& scene) { scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>(); }

}  // namespace game
