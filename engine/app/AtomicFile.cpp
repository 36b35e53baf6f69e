#include "engine/app/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string Reason(std::string_view what, const std::filesystem::path& path, int err) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(err);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return temp;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create the folder '" + folder.string() + "': " + ec.message());

    // A leftover of a crashed run may carry the same name (process ids are reused): take the
    // next name then, never the leftover.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryBeside(file);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    Fd out(fd);
    if (out.get() < 0) return fail(Reason("cannot create", temp, errno));
    if (!WriteAll(out.get(), bytes) || ::fsync(out.get()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Reason("cannot write", temp, err));
    }
    if (out.Close() != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Reason("cannot close", temp, err));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(Reason("cannot rename over", file, err));
    }
    // The rename is only durable once the folder itself is flushed.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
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
    if (!S_ISREG(info.st_mode)) return fail("'" + file.string() + "' is not a regular file");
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
    return std::filesystem::exists(file, ec);
}

}  // namespace engine
