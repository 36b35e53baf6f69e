/*
 * Starts xdg-open in a detached grandchild process and reports whether the start worked. The
 * parent reaps the short-lived middle process, then reads the pipe: an errno value means failure,
 * end of file means success.
 */
#include "desktop/app/XdgOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace desktop {

bool XdgOpener::Open(const std::string& url) {
    // Exec failure is reported through a close-on-exec pipe: end of file means xdg-open runs.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        engine::Log::Warning(std::string("Cannot open a link: ") + std::strerror(errno));
        return false;
    }
    const pid_t middle = ::fork();
    if (middle < 0) {
        engine::Log::Warning(std::string("Cannot open a link: ") + std::strerror(errno));
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Forked twice so that xdg-open is not our child and never lingers as a zombie.
        ::close(report[0]);
        const pid_t opener = ::fork();
        if (opener == 0) {
            char program[] = "xdg-open";
            char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
            ::execvp(program, argv);
            // Reached only when execvp fails, since it does not return on success.
            const int err = errno;
            [[maybe_unused]] ssize_t ignored = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        if (opener < 0) {
            const int err = errno;
            [[maybe_unused]] ssize_t ignored = ::write(report[1], &err, sizeof err);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    // The middle process exits right after its own fork, so this wait is short; a signal that
    // interrupts it leads to a retry.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        // End of file comes only when all write ends are closed, so the parent had to close its
        // own first; a successful exec closes the opener's.
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n > 0) {
        engine::Log::Warning(std::string("Cannot open a link: xdg-open: ") + std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace desktop
