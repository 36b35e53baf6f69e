/*
 * Fits a call's argument to the kind a handler takes and finds handlers by name along a chain of
 * class tables. A lookup starts at the object's own table and climbs base_ until a name matches.
 * The caller converts the argument with the entry's kind before running the handler, because
 * handlers read the variant with std::get, which throws when it holds another type.
 */
#include "engine/core/ClassTable.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Strict decimal reading, the same rule as the text helpers: sign, digits, nothing else.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
    // from_chars takes no plus sign, so one is stepped over here: "+12" gives 12, while "+" alone,
    // "12a", " 12" and a number out of range fail.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

}  // namespace

// On failure `out` keeps its old value. A handler without a parameter accepts whatever comes and
// drops it. A missing argument becomes an empty text, a null object or an empty callback, but is
// refused where a number is wanted.
bool ConvertArg(const CallArg& in, ArgKind kind, CallArg& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
            if (auto* t = std::get_if<std::string>(&in)) {
                int v = 0;
                if (!ReadNumber(*t, v)) return false;
                out = v;
                return true;
            }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
            if (auto* t = std::get_if<std::string>(&in)) {
                float v = 0;
                if (!ReadNumber(*t, v)) return false;
                out = v;
                return true;
            }
            return false;
        case ArgKind::Text:
            if (auto* t = std::get_if<std::string>(&in)) { out = *t; return true; }
            if (std::holds_alternative<std::monostate>(in)) { out = std::string(); return true; }
            if (auto* i = std::get_if<int>(&in)) { out = std::to_string(*i); return true; }
            return false;
        case ArgKind::Object:
            if (auto* o = std::get_if<Ref<Object>>(&in)) { out = *o; return true; }
            if (std::holds_alternative<std::monostate>(in)) { out = Ref<Object>(); return true; }
            return false;
        case ArgKind::Callback:
            if (auto* f = std::get_if<std::function<void()>>(&in)) { out = *f; return true; }
            if (std::holds_alternative<std::monostate>(in)) { out = std::function<void()>(); return true; }
            return false;
    }
    return false;
}

ClassTable& ClassTable::Add(Map& map, std::string_view name, ArgKind kind, MethodFn fn) {
    // Registering a name again in the same table replaces its handler.
    Entry& e = map[std::string(name)];
    e.kind = kind;
    e.method = std::move(fn);
    return *this;
}

ClassTable& ClassTable::AddRoutine(std::string_view name, ArgKind kind, RoutineFn fn) {
    Entry& e = routines_[std::string(name)];
    e.kind = kind;
    e.routine = std::move(fn);
    return *this;
}

// The nearest table wins, so a class's entry hides a base entry of the same name.
const ClassTable::Entry* ClassTable::FindMethod(std::string_view name) const {
    for (const ClassTable* t = this; t; t = t->base_) {
        auto it = t->methods_.find(name);
        if (it != t->methods_.end()) return &it->second;
    }
    return nullptr;
}

const ClassTable::Entry* ClassTable::FindRoutine(std::string_view name) const {
    for (const ClassTable* t = this; t; t = t->base_) {
        auto it = t->routines_.find(name);
        if (it != t->routines_.end()) return &it->second;
    }
    return nullptr;
}

// Null for an empty reference or for an object of another type, so handlers must expect null.
GameObject* ClassTable::AsGameObject(const Ref<Object>& ref) { return dynamic_cast<GameObject*>(ref.get()); }

}  // namespace engine
