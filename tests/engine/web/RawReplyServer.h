#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace seekscape_test {

// A TCP server on 127.0.0.1 that answers every connection with fixed bytes and closes it: for
// replies no well-behaved HTTP server library would send.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply) : reply_(std::move(reply)) {}
    ~RawReplyServer() { Stop(); }

    bool Start();
    void Stop();
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace seekscape_test
