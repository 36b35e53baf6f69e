#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes for the player's files. A write goes to a temporary file beside
// the target, is flushed to disk, then renamed over the target (and the folder flushed), so a
// crash or a full disk leaves either the old file or the new one, never a torn one.
class AtomicFile {
public:
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    // Creates missing parent folders. False with the reason on failure; the old file stays.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);
    // The whole file; none (with the reason) when it is missing, unreadable, not a regular file
    // or larger than maxBytes.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::string* error = nullptr,
                                           std::size_t maxBytes = kDefaultReadLimit);
    static bool Exists(const std::filesystem::path& file);
};

}  // namespace engine
