/*
 * Answers whether an address can be reached. A file address is looked up on disk. For http and
 * https the authority is split into host and port, the host is resolved, and the resulting
 * addresses are tried in turn with a non-blocking connect until one opens. No HTTP request is
 * sent.
 */
#include "desktop/plugin/ConnectivityProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/text/Numbers.h"
#include "engine/web/WebUrl.h"

namespace desktop {

namespace {

struct HostPort {
    std::string host;
    std::string port;
};

// "scheme://[user@]host[:port]/..." with IPv6 hosts in brackets.
bool SplitAuthority(const std::string& url, const std::string& defaultPort, HostPort& out) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return false;
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string port = defaultPort;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out.host = authority.substr(1, close - 1);
        // For "[::1]:81" close is 4, the host is "::1" and the port starts at index 6. Text after
        // the bracket that does not begin with a colon is refused.
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
        }
    } else {
        const size_t colon = authority.rfind(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    auto number = engine::ParseInt(port);
    if (out.host.empty() || !number || *number < 1 || *number > 65535) return false;
    out.port = std::to_string(*number);
    return true;
}

bool ConnectsWithin(const addrinfo& address, int timeoutMilliseconds) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return false;
    bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    // EINPROGRESS means the attempt goes on in the background; other errors are final and skip the
    // wait.
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int ready;
        do {
            ready = ::poll(&waiting, 1, timeoutMilliseconds);
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t size = sizeof error;
        // Being writable only means that the attempt has ended; SO_ERROR tells whether it
        // succeeded. A time-out gives ready 0 and so false.
        connected = ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return connected;
}

}  // namespace

bool ConnectivityProbe::Reachable(const std::string& url, int timeoutMilliseconds) {
    const std::string scheme = engine::UrlScheme(url);
    if (scheme == "file") {
        auto path = engine::PathFromFileUrl(url);
        std::error_code ec;
        // The error_code overload keeps a failed lookup from throwing; it counts as not there.
        return path && std::filesystem::exists(*path, ec);
    }
    if (scheme != "http" && scheme != "https") return false;
    HostPort target;
    if (!SplitAuthority(url, scheme == "https" ? "443" : "80", target)) return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0) return false;
    bool reachable = false;
    for (addrinfo* a = found; a && !reachable; a = a->ai_next) reachable = ConnectsWithin(*a, timeoutMilliseconds);
    ::freeaddrinfo(found);
    return reachable;
}

}  // namespace desktop
