/*
 * Exercises the reachability probe against real targets: a temporary folder for file addresses and
 * a loopback TCP listener for web ones. The listener never accepts a connection or sends a byte,
 * so a true answer depends only on the system completing the connection, for http and https alike.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop/plugin/ConnectivityProbe.h"
#include "engine/web/WebUrl.h"
#include "tests/engine/app/TempFolder.h"

using desktop::ConnectivityProbe;

namespace {

// A listening socket on 127.0.0.1 with a port the system picked.
class LocalListener {
public:
    LocalListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Binding to port 0 lets the system choose, so getsockname has to run last to learn the
        // number. If a step fails, port_ stays 0, which the web test rules out before using it.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~LocalListener() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        // The reset makes a second Close do nothing, so the destructor can follow an explicit
        // Close without closing a descriptor number that has since been reused.
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(ConnectivityProbeTest, FileAddressesAreReachableWhenTheirFolderExists) {
    app_tests::TempFolder dir;
    EXPECT_TRUE(ConnectivityProbe::Reachable(engine::FileUrlFromPath(dir.path()) + "/"));
    EXPECT_FALSE(ConnectivityProbe::Reachable(engine::FileUrlFromPath(dir / "missing") + "/"));
}

TEST(ConnectivityProbeTest, WebAddressesAreReachableWhenTheirPortAcceptsAConnection) {
    LocalListener listener;
    ASSERT_NE(listener.port(), 0);
    const std::string port = std::to_string(listener.port());
    EXPECT_TRUE(ConnectivityProbe::Reachable("http://127.0.0.1:" + port + "/content/", 1000));
    EXPECT_TRUE(ConnectivityProbe::Reachable("https://user@127.0.0.1:" + port, 1000));
    // The port number stays the same, so the changed answer can only come from the listener being
    // gone.
    listener.Close();
    EXPECT_FALSE(ConnectivityProbe::Reachable("http://127.0.0.1:" + port + "/content/", 1000));
}

TEST(ConnectivityProbeTest, OtherOrMalformedAddressesAreNotReachable) {
    for (const char* url : {"", "ftp://127.0.0.1/", "http://", "http://127.0.0.1:0/", "http://127.0.0.1:99999/",
                            "http://127.0.0.1:port/", "http://[::1/", "content/", "file://remote.example/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(ConnectivityProbe::Reachable(url, 200));
    }
}

}  // namespace
