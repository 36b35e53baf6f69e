#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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

    // The disk steps of a write, replaceable so that tests can make any of them fail or stop the
    // process at that point. Each returns false on failure with errno set. Defaults are the real
    // calls, so a test replaces only the step it is about and may forward to the real one. `sync`
    // flushes the temporary file and, after the rename, the folder.
    struct FileOps {
        std::function<bool(int fd, std::string_view data)> write = WriteAll;
        std::function<bool(int fd)> sync = Sync;
        std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)> rename =
            Rename;

        static bool WriteAll(int fd, std::string_view data);
        static bool Sync(int fd);
        static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    };

    // Creates missing parent folders. False with the reason on failure; the old file stays.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);
    // The whole file; none (with the reason) when it is missing, unreadable, not a regular file
    // or larger than maxBytes.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::string* error = nullptr,
                                           std::size_t maxBytes = kDefaultReadLimit);
    static bool Exists(const std::filesystem::path& file);

    // The steps of Write one by one, for a store that does more between them (FilePreferences
    // keeps the previous file as a backup before the temporary replaces it).
    //
    // Writes and flushes `temporary` (made or emptied), creating missing parent folders; on
    // failure it is removed again.
    static bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes, const FileOps& ops,
                               std::string* error = nullptr);
    // Renames `temporary` over `file`; on failure the temporary is removed and `file` is as it was.
    static bool Replace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                        const FileOps& ops, std::string* error = nullptr);
    // Flushes the folder of `file`: only then is a rename into it durable.
    static bool SyncFolder(const std::filesystem::path& file, const FileOps& ops, std::string* error = nullptr);
};

}  // namespace engine
