#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The few file operations the bundle cache needs, done so that a crash at any point leaves either
// the old file or the new one, never a half-written one under the real name.
class BundleFiles {
public:
    // Prefix of the temporary files written beside their target; a start-up finding one knows it
    // is left over from an interrupted write.
    static constexpr std::string_view temporaryPrefix = ".tmp-";

    // Writes `bytes` to a temporary file beside `target`, flushes it to the disk, renames it over
    // `target` and flushes the folder. False with the reason in `error`; the temporary is removed.
    static bool WriteAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);

    // The two halves of `WriteAtomically`, for a caller that checks the written file before it
    // takes the real name. `WriteDurably` writes and flushes `path` itself (removed on failure);
    // `Commit` renames it over `target` and flushes the folder.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);
    static bool WriteDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error);
    static bool Commit(const std::filesystem::path& temporary, const std::filesystem::path& target,
                       std::string& error);

    // The whole file, refused when it is larger than `maxBytes` or is not a regular file.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                           std::string& error);

    // 64-bit FNV-1a, to tell a damaged file from the one that was stored. Not a defence against
    // tampering, which the archive checks are for.
    static std::uint64_t Hash(std::string_view bytes);
    static std::optional<std::uint64_t> HashFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
