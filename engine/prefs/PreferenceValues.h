#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The in-memory table behind every Preferences implementation, so that the typed rules described
// in Preferences.h are written once.
class PreferenceValues {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    bool HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void Set(std::string_view key, Value value);
    void DeleteKey(std::string_view key);
    void DeleteAll() { entries.clear(); }

    const Map& Entries() const { return entries; }
    void Replace(Map newEntries) { entries = std::move(newEntries); }

private:
    template <typename T>
    const T* Find(std::string_view key) const;

    Map entries;
    // Keys already reported as read with another type than they hold: one line per key and run.
    mutable std::set<std::string, std::less<>> wrongTypeReported;
};

}  // namespace engine
