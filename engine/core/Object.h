#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by every handle to one object; cleared when the object is gone.
struct ObjectLife {
    Object* object = nullptr;
};

// Base of scene objects and components: gives them a life token that weak handles watch.
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    // Marked for the deferred destroy at the end of this frame; still usable until then.
    bool pendingDestroy() const { return pendingDestroy_; }

protected:
    friend class Engine;
    bool pendingDestroy_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// A weak handle: the value scene builders store. Tests for "destroyed" instead of dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally
    Ref(T* object) : life_(object ? object->life() : nullptr) {}  // NOLINT: handles are made from pointers everywhere
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle once pointed at an object that is gone now.
    bool destroyed() const { return life_ && !life_->object; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
