/*
 * Gives a test a uniquely named folder under the system's temporary directory and deletes it with
 * all its contents when the object goes out of scope.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace app_tests {

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "seekscape-app-XXXXXX").string();
        // mkdtemp writes the final name into the buffer, so the pattern must be a writable string.
        // On failure the path stays empty, and the destructor then removes nothing.
        path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder() {
        // The error code form of remove_all keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace app_tests
