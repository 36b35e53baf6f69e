#pragma once

#include <memory>
#include <string>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"

namespace engine {

// Starts GET requests and moves them along. Nothing here blocks: Get only queues the request, and
// the engine's loop calls Poll once at the start of every frame, where transfers advance and
// finished requests change state. Main thread only.
class WebClient {
public:
    virtual ~WebClient() = default;

    // Never fails at once: a bad address becomes an error at the next Poll, like any other.
    std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {}) {
        return StartGet(url, options);
    }
    virtual void Poll() = 0;

protected:
    virtual std::shared_ptr<WebRequest> StartGet(const std::string& url, const WebRequestOptions& options) = 0;
};

}  // namespace engine
