#pragma once

#include <filesystem>
#include <string_view>

#include "engine/app/AtomicFile.h"
#include "engine/prefs/PreferenceValues.h"
#include "engine/prefs/Preferences.h"

namespace engine {

// Preferences kept in one file, read once on construction and written whole on Save.
//
// Files, for a store at "prefs.json":
//   prefs.json              the current save
//   prefs.json.bak          the save before it, the fallback when prefs.json is damaged
//   prefs.json.tmp          a save being written; never read, removed on load
//   prefs.json.damaged-<n>  a damaged file moved aside (also prefs.json.bak.damaged-<n>), kept so
//                           that nothing the player had is deleted; <n> is the first free number
//
// File format: one header line "SEEKSCAPE-PREFS <version> <body bytes> <CRC-32 of body, 8 hex>"
// followed by a JSON body {"key": {"int": 5}, "key2": {"float": 0.5}, "key3": {"text": "..."}}.
// The byte count and checksum catch truncation, partial writes, empty files and garbage. Floats
// that JSON cannot hold are written as the texts "nan", "inf" and "-inf". Text that is not valid
// UTF-8 is saved with the bad bytes replaced by U+FFFD, so that one bad string cannot make the
// whole file unreadable.
//
// Save: write and fsync prefs.json.tmp, move the current good prefs.json to prefs.json.bak, rename
// the temporary over prefs.json, fsync the folder. A crash at any point leaves either the new save
// or the last one that Save reported as done (as prefs.json or, between the two renames, as the
// backup). A leftover temporary is ignored even when complete: Save never reported it done.
//
// Load: prefs.json if it is good; otherwise prefs.json.bak with a warning, the damaged file moved
// aside; when neither is good, an empty store with an error line. Nothing is saved automatically:
// the caller calls Save (on pause and quit, and after progress). Not thread-safe: one thread uses it.
class FilePreferences final : public Preferences {
public:
    // The disk steps of Save (the atomic write's, with the rotation to the backup as a rename of
    // its own), replaceable so that tests can make any of them fail or stop the process there.
    using FileOps = AtomicFile::FileOps;

    // Creates the folder if it is missing and loads the file.
    explicit FilePreferences(std::filesystem::path file);
    FilePreferences(std::filesystem::path file, FileOps ops);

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

    // False, with an error line, when the save may not have reached the disk; the last good file
    // is never lost on that path.
    bool Save() override;

private:
    void Load();
    std::string KeepAside(const std::filesystem::path& file);

    std::filesystem::path mainPath;
    std::filesystem::path backupPath;
    std::filesystem::path tempPath;
    FileOps ops;
    PreferenceValues values;
    // Whether prefs.json on disk is known good (loaded or written by us). Only then does Save make
    // it the backup, so a damaged file that could not be moved aside never replaces a good backup.
    bool mainIsGood = false;
};

}  // namespace engine
