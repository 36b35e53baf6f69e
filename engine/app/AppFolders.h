#pragma once

#include <filesystem>
#include <string>

#include "engine/app/Environment.h"

namespace engine {

// Where a game keeps the player's files: the data folder (preferences, settings, the
// cross-promotion copies, the plug-in stand-in's log) and the cache folder (downloaded bundles).
// On the desktop they follow the XDG base-directory rules under a folder named after the game.
class AppFolders {
public:
    AppFolders(std::filesystem::path dataFolder, std::filesystem::path cacheFolder)
        : dataFolder_(std::move(dataFolder)), cacheFolder_(std::move(cacheFolder)) {}

    // $XDG_DATA_HOME/<name>, else ~/.local/share/<name>; $XDG_CACHE_HOME/<name>, else
    // ~/.cache/<name>. XDG values that are empty or relative are ignored, as the rules say.
    // Without a home folder the account's entry in the password database is used, and failing
    // that a folder "<name>-user" below the working directory.
    static AppFolders FromEnvironment(const std::string& name, const Environment::Lookup& env = Environment::System());

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }

    // Creates both folders when missing. False with the reason when one cannot be made.
    bool Create(std::string* error = nullptr) const;

private:
    std::filesystem::path dataFolder_;
    std::filesystem::path cacheFolder_;
};

}  // namespace engine
