/*
 * Replaces a file by writing the new bytes to a temporary in the same folder, flushing and closing
 * it, and renaming it over the target, so the old content stays until the new is complete. Write
 * runs the whole sequence; WriteTemporary, Replace and SyncFolder offer its steps singly, with
 * file operations the caller can supply. Failures return false, with a reason if the caller passed
 * a string for it. Read is the counterpart and refuses files above a size limit.
 */
#include "engine/app/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// The error number is an argument, so it is read before the text is built, which could change
// errno. ENOENT for a.txt gives "cannot open 'a.txt': No such file or directory".
std::string Reason(std::string_view what, const std::filesystem::path& path, int err) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(err);
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Owns one descriptor and closes it on every way out; a negative one means none. Copying is barred
// because a second owner would close a number that may already belong to another file.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes early so the caller sees the result, since a late write error can show up here.
    // Clearing fd_ keeps the destructor from closing it again.
    int Close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare file name has no parent, and an empty path could be neither created nor opened.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool CreateFolderOf(const std::filesystem::path& file, std::string* error) {
    const std::filesystem::path folder = FolderOf(file);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot create the folder '" + folder.string() + "': " + ec.message());
    return true;
}

// Fills an open temporary and closes it; removes it on any failure.
bool FillTemporary(Fd& out, const std::filesystem::path& temp, std::string_view bytes,
                   const AtomicFile::FileOps& ops, std::string* error) {
    std::string failure;
    // errno is read right after the failed step, before closing can overwrite it.
    if (!ops.write(out.get(), bytes))
        failure = Reason("cannot write", temp, errno);
    else if (!ops.sync(out.get()))
        failure = Reason("cannot flush", temp, errno);
    // The descriptor is closed in any case, but an earlier failure keeps its own reason.
    if (out.Close() != 0 && failure.empty()) failure = Reason("cannot close", temp, errno);
    if (failure.empty()) return true;
    ::unlink(temp.c_str());
    return Fail(error, std::move(failure));
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    // The counter separates writes within one process, also across threads, and the process id
    // separates processes: save.dat becomes save.dat.tmp.4711.0, then save.dat.tmp.4711.1.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return temp;
}

}  // namespace

bool AtomicFile::FileOps::WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // One write may take only part of the data: if 4 of 10 bytes go out, the loop continues
        // with the other 6. An interrupted call is simply repeated.
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is set for the caller's message.
            if (written == 0) errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool AtomicFile::FileOps::Sync(int fd) { return ::fsync(fd) == 0; }

bool AtomicFile::FileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    if (!CreateFolderOf(file, error)) return false;
    // A leftover of a crashed run may carry the same name (process ids are reused): take the
    // next name then, never the leftover.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryBeside(file);
        // O_EXCL makes the call fail with EEXIST if the name is taken, and only that error leads
        // to another try.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    Fd out(fd);
    if (out.get() < 0) return Fail(error, Reason("cannot create", temp, errno));
    const FileOps ops;
    // The bytes must be flushed before the rename, or a crash could leave the final name on
    // incomplete data. Both helpers remove the temporary when they fail.
    if (!FillTemporary(out, temp, bytes, ops, error) || !Replace(temp, file, ops, error)) return false;
    // The new file is in place either way; a folder that cannot be flushed only leaves its
    // durability in doubt, as it does on file systems without folder flushes.
    SyncFolder(file, ops);
    return true;
}

bool AtomicFile::WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes, const FileOps& ops,
                                std::string* error) {
    if (!CreateFolderOf(temporary, error)) return false;
    // The caller chose this name, so an existing file is emptied and reused, unlike in Write.
    Fd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0) return Fail(error, Reason("cannot create", temporary, errno));
    return FillTemporary(out, temporary, bytes, ops, error);
}

bool AtomicFile::Replace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                         const FileOps& ops, std::string* error) {
    if (ops.rename(temporary, file)) return true;
    // Saved first because unlink may change errno.
    const int err = errno;
    ::unlink(temporary.c_str());
    // The empty first part yields only the leading space, giving "cannot rename 'a' over 'b': "
    // and the cause.
    return Fail(error, "cannot rename '" + temporary.string() + "' over" + Reason("", file, err));
}

bool AtomicFile::SyncFolder(const std::filesystem::path& file, const FileOps& ops, std::string* error) {
    const std::filesystem::path folder = FolderOf(file);
    // The rename is an entry in the folder, so the folder itself is flushed, through a read-only
    // descriptor.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0 && ops.sync(dir.get())) return true;
    return Fail(error, Reason("cannot flush the folder", folder, errno));
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, std::string* error,
                                            std::size_t maxBytes) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return fail(Reason("cannot open", file, errno));
    struct stat info{};
    if (::fstat(in.get(), &info) != 0) return fail(Reason("cannot inspect", file, errno));
    // A folder can be opened for reading too, so the kind is checked before any read.
    if (!S_ISREG(info.st_mode)) return fail("'" + file.string() + "' is not a regular file");
    // Refuses a large file before reading it; a size of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return fail("'" + file.string() + "' is larger than " + std::to_string(maxBytes) + " bytes");

    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Reason("cannot read", file, errno));
        }
        // End of file. An empty file gives an empty string, not nullopt.
        if (n == 0) break;
        // The file may grow while it is read; the limit holds all the same.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes)
            return fail("'" + file.string() + "' is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

bool AtomicFile::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code the call does not throw, and a path that cannot be examined counts as
    // missing.
    return std::filesystem::exists(file, ec);
}

}  // namespace engine
