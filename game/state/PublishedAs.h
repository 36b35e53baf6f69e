#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace game {

// A derived component's typed view of the slot its base publishes in: the lower layer reads the
// base's slot, the derived class's code reads and sets the same slot with the derived type (and
// reads none while the slot holds another kind).
template <class Derived, class Base>
class PublishedAs {
public:
    explicit constexpr PublishedAs(engine::Ref<Base>& slot) : slot_(&slot) {}
    PublishedAs(const PublishedAs&) = delete;
    PublishedAs& operator=(const PublishedAs&) = delete;

    Derived* get() const { return dynamic_cast<Derived*>(slot_->get()); }
    Derived* operator->() const { return get(); }
    Derived& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    PublishedAs& operator=(Derived* object) {
        *slot_ = object;
        return *this;
    }
    PublishedAs& operator=(std::nullptr_t) {
        *slot_ = nullptr;
        return *this;
    }

private:
    engine::Ref<Base>* slot_;
};

}  // namespace game
