#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The game's key-value store for settings and progress.
//
// - One key space for all types; keys are case-sensitive byte strings (any UTF-8, "" included).
// - Ints are 32-bit, floats are 32-bit.
// - A key holds one value of one type. Setting it with another type replaces the value and its
//   type. Reading it as another type than the stored one gives the default passed to the getter,
//   exactly as if the key were absent (HasKey still says true): a text "5" is not an int 5, and an
//   int is not silently widened into a float, so a value written by mistake under the wrong type
//   shows up as the default rather than as a plausible number.
// - Changes live in memory until Save; Save reports whether they reached storage.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    virtual bool Save() = 0;
};

}  // namespace engine
