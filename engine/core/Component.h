#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

// A behaviour attached to a scene object. The engine calls the lifecycle hooks; everything a
// component offers to be called by name sits in its class table.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Update order between components that depend on each other: lower runs first; equal orders
    // run in creation order.
    virtual int executionOrder() const { return 0; }

    static const ClassTable& StaticTable();
    virtual const ClassTable& Table() const { return StaticTable(); }

    // Calls a method of this component's table by name. False (and nothing happens) when the
    // table has no such method or the argument does not fit.
    bool CallMethod(std::string_view name, const CallArg& arg = {});
    bool HasMethod(std::string_view name) const { return Table().FindMethod(name) != nullptr; }

    // Routines. The first step runs inside the call. They end when the host object is
    // deactivated or destroyed, not when only this component is disabled.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string_view name, const CallArg& arg = {});
    void StopCoroutine(std::string_view name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    int runningRoutineCount() const;

    // Delayed calls by name, in game time. They survive deactivation and disabling.
    void Invoke(std::string_view name, float delaySeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable delivered and not yet matched by OnDisable
    bool destroyCalled_ = false;
    uint64_t sequence_ = 0;        // creation order, for stable ordering
    size_t updateSlot_ = SIZE_MAX; // place in the engine's update list
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
