/*
 * Works out the player's data and cache folders from the environment and creates them on request.
 * The home folder is looked up once and serves as the fallback for both. Choosing the paths
 * creates nothing, so Create has to succeed before files can be expected to fit there.
 */
#include "engine/app/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>
#include <vector>

namespace engine {

namespace {

std::filesystem::path HomeFolder(const Environment::Lookup& env) {
    if (auto home = env("HOME"); home && !home->empty()) return *home;
    // getpwuid_r puts the entry's strings into this buffer, so the folder must be copied into the
    // returned path before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, and then only found is null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] != '\0')
        return found->pw_dir;
    return {};
}

std::filesystem::path XdgFolder(const Environment::Lookup& env, std::string_view variable,
                                const std::filesystem::path& homeRelative, const std::filesystem::path& home,
                                const std::string& name) {
    if (auto value = env(variable); value && !value->empty()) {
        std::filesystem::path p(*value);
        if (p.is_absolute()) return p / name;
    }
    if (!home.empty()) return home / homeRelative / name;
    // For the name "Game" the data folder becomes "Game-user/.local/share/Game".
    return std::filesystem::path(name + "-user") / homeRelative / name;
}

}  // namespace

AppFolders AppFolders::FromEnvironment(const std::string& name, const Environment::Lookup& env) {
    const std::filesystem::path home = HomeFolder(env);
    return AppFolders(XdgFolder(env, "XDG_DATA_HOME", ".local/share", home, name),
                      XdgFolder(env, "XDG_CACHE_HOME", ".cache", home, name));
}

bool AppFolders::Create(std::string* error) const {
    // Stops at the first failure, so the cache folder is not tried when the data folder fails.
    for (const auto& folder : {dataFolder_, cacheFolder_}) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder)) {
            if (error) *error = "cannot create the folder '" + folder.string() + "': " + (ec ? ec.message() : "not a folder");
            return false;
        }
    }
    return true;
}

}  // namespace engine
