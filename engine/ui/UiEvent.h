#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// A UI element's event (a button's click, a toggle's change, a scroll view's move) with two
// kinds of receivers:
// - listeners added by game code at run time (AddListener), removed by RemoveAllListeners;
// - bindings set by scene builders: a method called by name through the target's class table
//   with an argument fixed when the binding is made (a language code, a level index). Bindings
//   belong to the element's construction, so RemoveAllListeners leaves them in place.
// Invoke calls the bindings first, in the order they were made, then the listeners. Receivers
// may add or remove listeners while being called; the change counts from the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // A call of `method` on one component, with a bound argument.
    void AddBinding(Component* target, std::string method, CallArg arg = {}) {
        bindings_.push_back({Ref<Component>(target), Ref<GameObject>(), std::move(method), std::move(arg)});
    }
    // A call of `method` on every component of an object that has it (as SendMessage does).
    void AddBinding(GameObject* target, std::string method, CallArg arg = {}) {
        bindings_.push_back({Ref<Component>(), Ref<GameObject>(target), std::move(method), std::move(arg)});
    }
    void RemoveAllBindings() { bindings_.clear(); }
    int bindingCount() const { return static_cast<int>(bindings_.size()); }

    void Invoke(Args... args) {
        const auto bindings = bindings_;
        for (const Binding& b : bindings) Call(b);
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l.second) l.second(args...);
    }

private:
    struct Binding {
        Ref<Component> component;
        Ref<GameObject> object;
        std::string method;
        CallArg arg;
    };

    static void Call(const Binding& b) {
        if (Component* c = b.component.get()) {
            // A binding naming a method the target lacks is a builder's mistake: say so loudly.
            if (!c->CallMethod(b.method, b.arg))
                Log::Error("UI binding: '" + c->name() + "' has no method '" + b.method + "' taking that argument");
            return;
        }
        if (GameObject* o = b.object.get()) {
            if (!o->SendMessage(b.method, b.arg))
                Log::Error("UI binding: no component of '" + o->name() + "' has a method '" + b.method + "'");
            return;
        }
        Log::Warning("UI binding to '" + b.method + "' skipped: its target is gone");
    }

    std::vector<Binding> bindings_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
