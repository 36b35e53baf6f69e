#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// What the stand-in plug-in was told that a phone would send on to a server or the system:
// analytics events, notifications and the loading-cover notices. One line per request, kept in
// memory and appended to a log file in the player's data folder, so a developer can watch it.
class PluginJournal {
public:
    static constexpr const char* kFileName = "plugin.log";

    // An empty path keeps the journal in memory only.
    explicit PluginJournal(std::filesystem::path file) : file_(std::move(file)) {}

    void Append(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::vector<std::string> lines_;
    bool warned_ = false;
};

}  // namespace desktop
