#pragma once

#include "engine/prefs/PreferenceValues.h"
#include "engine/prefs/Preferences.h"

namespace engine {

// Preferences that never touch the disk, for tests: same rules as the file store, and a count of
// Save calls so a test can check that progress is saved when it should be.
class MemoryPreferences final : public Preferences {
public:
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values.GetString(key, defaultValue);
    }

    void SetInt(std::string_view key, std::int32_t value) override { values.Set(key, value); }
    void SetFloat(std::string_view key, float value) override { values.Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        values.Set(key, std::string(value));
    }

    void DeleteKey(std::string_view key) override { values.DeleteKey(key); }
    void DeleteAll() override { values.DeleteAll(); }

    bool Save() override;
    int saveCount() const { return saves; }

private:
    PreferenceValues values;
    int saves = 0;
};

}  // namespace engine
