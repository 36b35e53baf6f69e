#include "engine/prefs/PreferenceValues.h"

namespace engine {

template <typename T>
const T* PreferenceValues::Find(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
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
