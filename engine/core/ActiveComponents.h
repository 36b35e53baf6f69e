#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// What Engine::FindAll<T>() finds (components of active objects in the loaded scenes, in
// hierarchy order), for the types that are never a transform: each object's transform is passed
// over, which spares a type test on every object of the scenes for searches made every frame.
template <class T>
void CollectActive(const GameObject& object, std::vector<T*>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (component.get() == object.transform()) continue;
        if (auto* t = dynamic_cast<T*>(component.get())) out.push_back(t);
    }
    for (int i = 0; i < object.childCount(); ++i) CollectActive(*object.GetChild(i), out);
}

template <class T>
std::vector<T*> ActiveComponents(const Engine& engine) {
    std::vector<T*> out;
    for (Scene* scene : engine.loadedScenes())
        for (const auto& root : scene->roots()) CollectActive(*root, out);
    return out;
}

}  // namespace engine
