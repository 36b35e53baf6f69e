/*
 * Holds two process-wide maps, one for number setters and one for text setters, keyed by component
 * and property name. Modules fill them through the Register functions, and the Find functions look
 * a pair up later, so registration has to come before the lookup that needs it.
 */
#include "engine/animation/AnimatedProperty.h"

#include <unordered_map>

namespace engine {

namespace {

// Without the separator, "ab" + "c" and "a" + "bc" would share one key.
std::string Key(std::string_view component, std::string_view property) {
    std::string key(component);
    key += '\n';  // a separator no type or property name contains
    key += property;
    return key;
}

// Function-local, so that registrations made while other modules' statics start find it built.
std::unordered_map<std::string, AnimatedProperty::FloatSetter>& FloatSetters() {
    static std::unordered_map<std::string, AnimatedProperty::FloatSetter> map;
    return map;
}

std::unordered_map<std::string, AnimatedProperty::TextSetter>& TextSetters() {
    static std::unordered_map<std::string, AnimatedProperty::TextSetter> map;
    return map;
}

}  // namespace

void AnimatedProperty::RegisterFloat(std::string_view component, std::string_view property, FloatSetter setter) {
    FloatSetters()[Key(component, property)] = std::move(setter);
}

void AnimatedProperty::RegisterText(std::string_view component, std::string_view property, TextSetter setter) {
    TextSetters()[Key(component, property)] = std::move(setter);
}

// Returns a copy, so a setter already fetched stays the same when its pair is registered again.
// Test it before calling: an empty std::function throws.
AnimatedProperty::FloatSetter AnimatedProperty::FindFloat(std::string_view component, std::string_view property) {
    auto it = FloatSetters().find(Key(component, property));
    return it == FloatSetters().end() ? FloatSetter{} : it->second;
}

AnimatedProperty::TextSetter AnimatedProperty::FindText(std::string_view component, std::string_view property) {
    auto it = TextSetters().find(Key(component, property));
    return it == TextSetters().end() ? TextSetter{} : it->second;
}

}  // namespace engine
