#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"

namespace engine {

// One transfer on a curl easy handle, run by CurlWebClient's multi handle. Curl calls back into it
// only from inside curl_multi_perform, that is inside the client's Poll, so everything here runs
// on the main thread.
class CurlWebRequest final : public WebRequest {
public:
    using Clock = std::chrono::steady_clock;

    CurlWebRequest(std::string url, const WebRequestOptions& options);
    ~CurlWebRequest() override;

    // Sets up the easy handle and adds it to the multi handle. A request that cannot start keeps
    // its reason and reports it at the next Update, so that Get never changes state.
    void Start(CURLM* multi, Clock::time_point now);
    // Curl is done with the transfer (from curl_multi_info_read).
    void Finish(CURLcode result);
    // Once per Poll after curl has run: reports a failed start, enforces the stall time-out and
    // updates progress. Returns whether the request is still in flight.
    bool Update(Clock::time_point now);
    // The client is going away: the transfer ends as an error.
    void Shutdown();

protected:
    void CancelTransfer() override;

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    void Release();
    std::string FailureMessage(CURLcode result, const std::string& effectiveUrl) const;

    WebRequestOptions options_;
    std::string scheme_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::string startError_;
    std::string received_;
    // From the current response's Content-Length; -1 when it has none (yet).
    long long expectedBytes_ = -1;
    bool tooLarge_ = false;
    Clock::time_point lastActivity_{};
};

}  // namespace engine
