#pragma once

// Debian builds cpp-httplib as a library with TLS and compression support; those switches change
// the layout of the library's classes, so they must be on for every file that includes it.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace seekscape_test {

// An HTTP server on 127.0.0.1 at a free port, listening on its own thread from Start to Stop.
// Handlers that hold a connection open (stalls, slow bodies) wait through WaitOrStop, so that
// Stop never has to wait for them.
class LocalHttpServer {
public:
    ~LocalHttpServer() { Stop(); }

    httplib::Server& server() { return server_; }
    // False when no port could be had.
    bool Start();
    void Stop();
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Waits up to the given time. False when the server is stopping, which ends the wait at once.
    bool WaitOrStop(std::chrono::milliseconds duration);
    bool stopping();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace seekscape_test
