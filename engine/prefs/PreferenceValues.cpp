/*
 * Looks up and changes typed entries in one map. The getters go through Find, which gives a
 * pointer into the map or null, and turn null into the caller's default.
 */
#include "engine/prefs/PreferenceValues.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <typename T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "a whole number";
    else if constexpr (std::is_same_v<T, float>) return "a number";
    else return "a text";
}

const char* TypeNameOf(const PreferenceValues::Value& value) {
    return std::visit([](const auto& v) { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

}  // namespace

// Null means either a missing key or another type. An int 5 read as a float gives null and one
// warning; the key then stays in wrongTypeReported, even after DeleteKey or Set, and is not
// reported again. The template is defined here, so only code in this source file can use it.
template <typename T>
const T* PreferenceValues::Find(std::string_view key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    // The default stands in, as for a missing key; but a value under the wrong type is a fault
    // somewhere, and it is said once.
    if (!value && wrongTypeReported.insert(std::string(key)).second)
        Log::Warning("Preferences: \"" + std::string(key) + "\" holds " + TypeNameOf(it->second) + ", read as " +
                     TypeName<T>() + "; the default is used");
    return value;
}

std::int32_t PreferenceValues::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float PreferenceValues::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PreferenceValues::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// Assigning the variant replaces the type with the value: text "5" set over int 5 leaves a text.
void PreferenceValues::Set(std::string_view key, Value value) {
    auto it = entries.find(key);
    if (it == entries.end())
        entries.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void PreferenceValues::DeleteKey(std::string_view key) {
    auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

}  // namespace engine
