#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: its root objects in build order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Place in the build list; -1 for the scene that holds the objects kept across loads.
    int buildIndex() const { return buildIndex_; }

    // Makes a root object. Inside a scene builder the components wake up after the whole scene
    // is built, in build order.
    template <class TransformT = Transform>
    GameObject* CreateObject(std::string name) {
        return CreateObjectWith(std::move(name), std::make_unique<TransformT>());
    }
    GameObject* CreateObjectWith(std::string name, std::unique_ptr<Transform> transform);

    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class GameObject;
    friend class Engine;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load. The scene becomes active only once activation is
// allowed and the load has finished.
struct AsyncOperation {
    float progress = 0;   // 0..0.9 while loading, 1 once active
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    std::string error;
};

}  // namespace engine

#include "engine/core/GameObject.h"
