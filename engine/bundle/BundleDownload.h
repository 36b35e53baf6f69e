#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The cache's view of one download in flight. The cache asks nothing more of the network than
// this, so it runs against the engine's web client in the game and against a scripted fake in tests.
// All of it is read on the main thread, between frames.
class BundleDownload {
public:
    virtual ~BundleDownload() = default;
    virtual bool IsDone() const = 0;
    virtual bool IsError() const = 0;
    virtual std::string Error() const = 0;
    // 0..1; anything else is clamped by the cache.
    virtual float Progress() const = 0;
    // The whole body once done without error; called once.
    virtual std::string TakeBody() = 0;
    // Stops the transfer for good: nobody waits for it any more.
    virtual void Cancel() {}
};

// Starts a download of `url` whose body may not exceed `maxBytes`. May return null when the
// download cannot even start; the request then fails.
using BundleDownloader = std::function<std::shared_ptr<BundleDownload>(const std::string& url, std::uint64_t maxBytes)>;

}  // namespace engine
