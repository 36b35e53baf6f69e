#pragma once

#include <functional>
#include <memory>

#include "engine/prefs/Preferences.h"

namespace engine {

// The store the game reads and writes through static calls, as every class of the game does.
// The host hands the engine the file store of the data folder (PlatformServices); tests install
// a memory store. Until there is one an in-memory store stands in, so nothing is ever written by
// accident.
class PlayerPrefs {
public:
    static void Install(std::unique_ptr<Preferences> store);
    static Preferences& Store();

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Inside a OneSave the save is only noted; the outermost OneSave makes it when it ends.
    static bool Save();
    // Hears of every save the store could not make (after the store's own log line), so that
    // the game can tell the player. One listener at a time; none, the default, hears nothing.
    static void SetSaveFailureListener(std::function<void()> listener);

    // Everything one action changes (a level's result, a purchase, a reward) reaches the disk in
    // one save, so that a kill in the middle leaves either all of it or none: the action holds a
    // OneSave while it writes, and the helpers it calls may save as they always do.
    class OneSave {
    public:
        OneSave();
        ~OneSave();
        OneSave(const OneSave&) = delete;
        OneSave& operator=(const OneSave&) = delete;
    };
};

}  // namespace engine
