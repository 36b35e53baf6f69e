/*
 * Answers TCP connections on the loopback interface one at a time, on a background thread, with
 * the same bytes whatever the request said. Start opens the listener, records its port and
 * launches the thread; Stop raises a flag that the thread checks between connections. The thread
 * uses the listener until it is joined, so the descriptor is closed after that.
 */
#include "tests/engine/web/RawReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace seekscape_test {

bool RawReplyServer::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    if (::listen(listener_, 8) != 0) return false;
    socklen_t length = sizeof address;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void RawReplyServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void RawReplyServer::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit bounds how long an idle server takes to notice the stop flag.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        // Read the request head first, so the client is not reset while still sending it.
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd reading{connection, POLLIN, 0};
            if (::poll(&reading, 1, 1000) <= 0) break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::size_t sent = 0;
        while (sent < reply_.size()) {
            // One send may take only part of the reply, so the loop resumes at the first unsent
            // byte. MSG_NOSIGNAL turns a client gone early into an error return instead of a
            // SIGPIPE.
            const ssize_t wrote = ::send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
        ::shutdown(connection, SHUT_RDWR);
        ::close(connection);
    }
}

}  // namespace seekscape_test
