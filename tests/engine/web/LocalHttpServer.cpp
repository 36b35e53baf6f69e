/*
 * Runs httplib's listen loop on a separate thread and guards one stop flag with a mutex, so that
 * Stop can wake handlers held in WaitOrStop and then join the thread.
 */
#include "tests/engine/web/LocalHttpServer.h"

namespace seekscape_test {

bool LocalHttpServer::Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_.is_running();
}

void LocalHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The flag is set before the join because shutting down waits for running handlers. A repeated
    // Stop finds no joinable thread and does nothing more.
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

bool LocalHttpServer::WaitOrStop(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

bool LocalHttpServer::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

}  // namespace seekscape_test
