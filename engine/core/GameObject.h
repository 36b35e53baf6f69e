#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Engine;

// A scene object: name, tag, layer, active flag, ordered children, a transform and components.
// Objects are made by scenes, by their parents (CreateChild) or by instantiating a template.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    // Moves the object under another (or to its scene's root). With worldPositionStays the world
    // placement is kept, else the local values are.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;

    // Makes a child as the last one. Inside a scene builder or a template the new components
    // wake up when the whole tree is built; elsewhere at once.
    // The transform kind is a template parameter so that UI objects get rect transforms.
    template <class TransformT = Transform>
    GameObject* CreateChild(std::string name) {
        return CreateChildWith(std::move(name), std::make_unique<TransformT>());
    }
    GameObject* CreateChildWith(std::string name, std::unique_ptr<Transform> transform);

    // Finds below this object by relative slash path ("AnimationHolder/ObjectSprite"); inactive
    // objects are seen too. None when nothing matches.
    GameObject* Find(std::string_view path) const;
    // Depth-first search of the descendants by name.
    GameObject* FindDeep(std::string_view name) const;
    // Like Find, but a miss is a broken contract: it logs an error (which fails a test).
    GameObject* Get(std::string_view path) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool HasComponent() const { return GetComponent<T>() != nullptr; }
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;  // self first, then each ancestor
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // self first, depth-first
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a method by name on every component that has it, in component order. False when
    // none has it.
    bool SendMessage(std::string_view method, const CallArg& arg = {});

    // Sets the layer of this object and of every descendant the filter accepts.
    template <class Filter>
    void SetLayerWhere(int layer, Filter accept);

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform);

    Component* AttachComponent(std::unique_ptr<Component> component);
    void DetachChild(GameObject* child, std::unique_ptr<GameObject>& out);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awakened_ = false;  // became active at least once (its components woke up)
    Scene* scene_ = nullptr; // the scene holding the root of this object's tree
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class Filter>
void GameObject::SetLayerWhere(int layer, Filter accept) {
    if (accept(*this)) layer_ = layer;
    for (const auto& child : children_) child->SetLayerWhere(layer, accept);
}

}  // namespace engine
