#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() {
    // Normally the engine has destroyed the roots with their callbacks already; this only frees.
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::CreateObjectWith(std::string name, std::unique_ptr<Transform> transform) {
    ConstructionScope scope(Engine::Current());
    roots_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), this, std::move(transform))));
    return roots_.back().get();
}

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots_[static_cast<size_t>(index)].get();
}

}  // namespace engine
