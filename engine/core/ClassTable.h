#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/NamedCall.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Routine;

// The one argument a method called by name may take: nothing, a number, a text, an object, or a
// callback (routines only).
using CallArg = std::variant<std::monostate, int, float, std::string, Ref<Object>, std::function<void()>>;

enum class ArgKind { None, Int, Float, Text, Object, Callback };

// Converts a call's argument to what the handler takes. Texts arriving from the plug-in are read
// as numbers when the handler wants one; anything else that does not fit is a failed call.
bool ConvertArg(const CallArg& in, ArgKind kind, CallArg& out);

// Methods and routines a component class lets others reach by name: delayed calls, plug-in
// messages, animation events and button bindings all go through this table. Each class declares
// one (see ENGINE_CLASS_TABLE) and chains its base class's.
class ClassTable {
public:
    using MethodFn = std::function<void(Component&, const CallArg&)>;
    using RoutineFn = std::function<Routine(Component&, const CallArg&)>;

    struct Entry {
        ArgKind kind = ArgKind::None;
        MethodFn method;
        RoutineFn routine;
    };

    ClassTable() = default;
    // A table that falls back to the base class's table for names it does not have.
    static ClassTable Extending(const ClassTable& base) {
        ClassTable t;
        t.base_ = &base;
        return t;
    }

    template <class C>
    ClassTable& Method(std::string_view name, void (C::*fn)()) {
        return Add(methods_, name, ArgKind::None, [fn](Component& c, const CallArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    ClassTable& Method(std::string_view name, void (C::*fn)(int)) {
        return Add(methods_, name, ArgKind::Int,
                   [fn](Component& c, const CallArg& a) { (static_cast<C&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C>
    ClassTable& Method(std::string_view name, void (C::*fn)(float)) {
        return Add(methods_, name, ArgKind::Float,
                   [fn](Component& c, const CallArg& a) { (static_cast<C&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C>
    ClassTable& Method(std::string_view name, void (C::*fn)(const std::string&)) {
        return Add(methods_, name, ArgKind::Text,
                   [fn](Component& c, const CallArg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C>
    ClassTable& Method(std::string_view name, void (C::*fn)(GameObject*)) {
        return Add(methods_, name, ArgKind::Object, [fn](Component& c, const CallArg& a) {
            (static_cast<C&>(c).*fn)(AsGameObject(std::get<Ref<Object>>(a)));
        });
    }

    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)()) {
        return AddRoutine(name, ArgKind::None, [fn](Component& c, const CallArg&) { return (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)(int)) {
        return AddRoutine(name, ArgKind::Int,
                          [fn](Component& c, const CallArg& a) { return (static_cast<C&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)(float)) {
        return AddRoutine(name, ArgKind::Float,
                          [fn](Component& c, const CallArg& a) { return (static_cast<C&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)(std::string)) {
        return AddRoutine(name, ArgKind::Text, [fn](Component& c, const CallArg& a) {
            return (static_cast<C&>(c).*fn)(std::get<std::string>(a));
        });
    }
    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)(GameObject*)) {
        return AddRoutine(name, ArgKind::Object, [fn](Component& c, const CallArg& a) {
            return (static_cast<C&>(c).*fn)(AsGameObject(std::get<Ref<Object>>(a)));
        });
    }
    template <class C>
    ClassTable& Coroutine(std::string_view name, engine::Routine (C::*fn)(std::function<void()>)) {
        return AddRoutine(name, ArgKind::Callback, [fn](Component& c, const CallArg& a) {
            return (static_cast<C&>(c).*fn)(std::get<std::function<void()>>(a));
        });
    }

    // The same, from the one object that names a class's method or routine.
    template <class Fn>
    ClassTable& Method(const NamedCall<Fn>& call) {
        return Method(call.name, call.fn);
    }
    template <class Fn>
    ClassTable& Coroutine(const NamedCall<Fn>& call) {
        return Coroutine(call.name, call.fn);
    }

    const Entry* FindMethod(std::string_view name) const;
    const Entry* FindRoutine(std::string_view name) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Map = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;
    ClassTable& Add(Map& map, std::string_view name, ArgKind kind, MethodFn fn);
    ClassTable& AddRoutine(std::string_view name, ArgKind kind, RoutineFn fn);
    static GameObject* AsGameObject(const Ref<Object>& ref);

    const ClassTable* base_ = nullptr;
    Map methods_;
    Map routines_;
};

}  // namespace engine

// Declares a component class's table of named methods and routines. Define
// `const engine::ClassTable& Class::StaticTable()` in the class's source file, chaining the base
// class's table: `static const auto table = engine::ClassTable::Extending(Base::StaticTable()).Method(...);`
#define ENGINE_CLASS_TABLE()                      \
    static const engine::ClassTable& StaticTable(); \
    const engine::ClassTable& Table() const override { return StaticTable(); }
