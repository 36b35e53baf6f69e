/*
 * Keeps the object tree: an object owns its components and children, a root is owned by its scene,
 * and the parent link is a plain back pointer. Creation runs inside a construction scope, so
 * components reach the engine at once but wake up only when the group is complete. Activation and
 * reparenting first refresh the cached active flag of the whole subtree, then let the engine run
 * its callbacks. Two global counters record changes to the tree and to layout.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The parts are views into the caller's text, which must outlive them. The loop runs while start
// <= size, so "a/" gives "a" and "", and an empty path gives one empty part.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Backtracks among siblings of the same name: for "a/b", if the first "a" has no "b", the next "a"
// is tried. Inactive objects match too.
GameObject* FindPath(const GameObject* from, const std::vector<std::string_view>& parts, size_t index) {
    if (index == parts.size()) return const_cast<GameObject*>(from);
    // Empty segments ("a//b", a trailing "/") stay on the same object, as a lenient path reader.
    if (parts[index].empty()) return FindPath(from, parts, index + 1);
    for (int i = 0; i < from->childCount(); ++i) {
        GameObject* child = from->GetChild(i);
        if (child->name() == parts[index])
            if (GameObject* found = FindPath(child, parts, index + 1)) return found;
    }
    return nullptr;
}

// Goes up when an object is built or passes the checks in SetParent; sibling order and active
// state count as layout changes only.
uint64_t g_hierarchyChanges = 0;

}  // namespace

uint64_t HierarchyChanges() { return g_hierarchyChanges; }

namespace {
uint64_t g_layoutChanges = 0;
}  // namespace

uint64_t LayoutChanges() { return g_layoutChanges; }
void NoteLayoutChange() { ++g_layoutChanges; }

// The transform must not be null. It is attached before any other component, so it sits first in
// the list and the destructor releases it last.
GameObject::GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), scene_(scene) {
    ++g_hierarchyChanges;
    transform_ = static_cast<Transform*>(AttachComponent(std::move(transform)));
}

GameObject::~GameObject() {
    // Children first, then own components in reverse order of addition.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

Scene* GameObject::scene() const { return scene_; }

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// The outer scope matters because the constructor already registers the transform, before the
// child has its parent, its active flag or an owner.
GameObject* GameObject::CreateChildWith(std::string name, std::unique_ptr<Transform> transform) {
    ConstructionScope scope(Engine::Current());
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene_, std::move(transform)));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// The back pointer and ownership are set before registration, so the engine receives a component
// that can already reach its object.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    ConstructionScope scope(Engine::Current());
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    NoteLayoutChange();
    Engine::Current().RegisterComponent(raw);
    return raw;
}

// Under an inactive parent only the object's own flag changes; it takes effect once the parent
// becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteLayoutChange();
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    // Must precede the engine call, so that callbacks see the new state throughout the subtree.
    UpdateActiveInHierarchy(parentActive);
    if (now)
        Engine::Current().ActivateTree(this);
    else
        Engine::Current().DeactivateTree(this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, clamped to the list. Moving A to 2 in A B C D erases it first,
// then inserts into B C D, giving B C A D.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current) return;
    NoteLayoutChange();
    auto holder = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(holder));
}

// An object counts as its own child here, which is how SetParent also refuses to parent an object
// to itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Hands over ownership only: the child's parent and scene fields stay as they were for the caller
// to update, and out is untouched if the child is not found.
void GameObject::DetachChild(GameObject* child, std::unique_ptr<GameObject>& out) {
    auto& list = child->parent_ ? child->parent_->children_ : child->scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == child) {
            NoteLayoutChange();
            out = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + newParent->name() + "' is below '" + name_ + "'");
        return;
    }
    ++g_hierarchyChanges;
    // Read before the move, while the transform is still measured against the old parent.
    const Vector3 worldPos = transform_->position();
    const float worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> holder;
    DetachChild(this, holder);
    if (!holder) return;
    parent_ = newParent;
    Scene* newScene = newParent ? newParent->scene_ : scene_;
    if (newParent)
        newParent->children_.push_back(std::move(holder));
    else
        newScene->roots_.push_back(std::move(holder));
    if (newScene != scene_) {
        auto setScene = [newScene](GameObject* o, auto& self) -> void {
            o->scene_ = newScene;
            for (auto& c : o->children_) self(c.get(), self);
        };
        setScene(this, setScene);
    }

    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->transform_->lossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3; on an axis where the parent's
        // scale is 0, the world value is used as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                   div(worldScale.z, parentScale.z)});
    }

    // Moving between two active parents changes nothing here, so no enable or disable callbacks
    // run.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool was = activeInHierarchy_;
    const bool now = activeSelf_ && parentActive;
    if (was != now) {
        UpdateActiveInHierarchy(parentActive);
        if (now)
            Engine::Current().ActivateTree(this);
        else
            Engine::Current().DeactivateTree(this);
    }
}

GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindPath(this, SplitPath(path), 0);
}

// Depth first, excluding this object: a match deep under the first child wins over the second
// child itself. The name is compared whole, not split at slashes.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (GameObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

GameObject* GameObject::Get(std::string_view path) const {
    GameObject* found = Find(path);
    if (!found) Log::Error("Missing object '" + std::string(path) + "' under '" + name_ + "'");
    return found;
}

bool GameObject::SendMessage(std::string_view method, const CallArg& arg) {
    // Handlers may add components; walk a snapshot of handles.
    std::vector<Ref<Component>> targets;
    targets.reserve(components_.size());
    for (const auto& c : components_) targets.emplace_back(c.get());
    bool handled = false;
    for (const auto& ref : targets) {
        Component* c = ref.get();
        // CallMethod stands left of the || so that every component with the method is called, even
        // after one has handled it. The null test skips components destroyed by an earlier
        // handler.
        if (c && c->HasMethod(method)) handled = c->CallMethod(method, arg) || handled;
    }
    return handled;
}

}  // namespace engine
