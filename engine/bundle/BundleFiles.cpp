/*
 * Reads, hashes and replaces whole files through POSIX descriptors; a failure comes back as false
 * or none, with a text naming the path. A replacement runs in a fixed order: the bytes go to a
 * temporary in the target's folder, are flushed and closed, and only then renamed over the target.
 * Reading and hashing share one chunk loop, so neither depends on how the system splits the data.
 * Nothing is kept between calls.
 */
#include "engine/bundle/BundleFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t fnvPrime = 0x100000001b3ull;

// Folds more bytes into a running hash, so feeding a file chunk by chunk gives the same value as
// one call over all of it. The xor comes before the multiply; swapping them would no longer match
// hashes already recorded.
std::uint64_t HashMore(std::uint64_t hash, std::string_view bytes) {
    for (char c : bytes) {
        // Without the cast, a byte such as 0xff would sign-extend where char is signed and flip
        // the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= fnvPrime;
    }
    return hash;
}

std::string Reason(const std::string& what, const std::filesystem::path& path, int code) {
    return what + " " + path.string() + ": " + std::strerror(code);
}

// Closes on every path out; a failing close after write can mean lost data, so it is reported.
class Descriptor {
public:
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    int Close() {
        const int result = ::close(fd);
        // Cleared even when close fails, because the number may already belong to another file and
        // the destructor must not close it again.
        fd = -1;
        return result;
    }

private:
    int fd;
};

// One write may take only part of the bytes, so the view shrinks by the count taken: 10 bytes with
// 4 accepted leave 6 for the next round. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Hands the file to `consume` in pieces of at most 64 KiB. False means a read error, with errno
// set. A consumer that stops early still gives true and must remember why, as `Read` does with
// `tooLarge`.
template <typename Consume>
bool ReadChunks(int fd, Consume consume) {
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!consume(std::string_view(buffer, static_cast<std::size_t>(got)))) return true;
    }
}

}  // namespace

// Staying in the target's folder keeps the later rename within one file system. "cache/index.json"
// gives "cache/.tmp-index.json".
std::filesystem::path BundleFiles::TemporaryFor(const std::filesystem::path& target) {
    return target.parent_path() / (std::string(temporaryPrefix) + target.filename().string());
}

bool BundleFiles::WriteDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // Truncation lets a leftover temporary be overwritten, and a symbolic link at this path makes
    // the open fail instead of being followed.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (file.Get() < 0) {
        error = Reason("cannot create", path, errno);
        return false;
    }
    // Flushing needs the descriptor open, so the close comes last. The chain stops at the first
    // failure, and the destructor closes the file if `Close` was not reached.
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 || file.Close() != 0) {
        error = Reason("cannot write", path, errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool BundleFiles::Commit(const std::filesystem::path& temporary, const std::filesystem::path& target,
                         std::string& error) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Reason("cannot rename over", target, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is flushed.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // By now the target already has its new content, so the outcome of this flush does not change
    // the result.
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return true;
}

bool BundleFiles::WriteAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    const std::filesystem::path temporary = TemporaryFor(target);
    return WriteDurably(temporary, bytes, error) && Commit(temporary, target, error);
}

std::optional<std::string> BundleFiles::Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                             std::string& error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        error = Reason("cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file: " + path.string();
        return std::nullopt;
    }
    // Checked before the reserve below, so an oversized file never causes an allocation of its
    // size.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = "file larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    bool tooLarge = false;
    // The size is checked again while reading: the file may grow after fstat.
    const bool ok = ReadChunks(file.Get(), [&](std::string_view chunk) {
        if (bytes.size() + chunk.size() > maxBytes) {
            tooLarge = true;
            return false;
        }
        bytes.append(chunk);
        return true;
    });
    if (!ok) {
        error = Reason("cannot read", path, errno);
        return std::nullopt;
    }
    if (tooLarge) {
        error = "file larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
        return std::nullopt;
    }
    return bytes;
}

std::uint64_t BundleFiles::Hash(std::string_view bytes) { return HashMore(fnvOffset, bytes); }

// Holds one chunk at a time, so memory use does not grow with the file. The result equals `Hash`
// over the same bytes.
std::optional<std::uint64_t> BundleFiles::HashFile(const std::filesystem::path& path, std::string& error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        error = Reason("cannot open", path, errno);
        return std::nullopt;
    }
    std::uint64_t hash = fnvOffset;
    if (!ReadChunks(file.Get(), [&](std::string_view chunk) {
            hash = HashMore(hash, chunk);
            return true;
        })) {
        error = Reason("cannot read", path, errno);
        return std::nullopt;
    }
    return hash;
}

}  // namespace engine
