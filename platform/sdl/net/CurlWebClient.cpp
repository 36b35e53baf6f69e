/*
 * Drives all web transfers through one curl multi handle and routes each completion back to its
 * request. Starting a request joins its easy handle to the multi handle; a poll then lets curl
 * move data, finishes what curl reports as done, updates the rest and forgets requests that are
 * done or released.
 */
#include "platform/sdl/net/CurlWebClient.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "platform/sdl/net/CurlWebRequest.h"

namespace engine {
namespace {

// Curl's global set-up has to precede its other calls. A failure is logged and not tried again.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (result != CURLE_OK) Log::Error(std::string("curl_global_init failed: ") + curl_easy_strerror(result));
    });
}

}  // namespace

CurlWebClient::CurlWebClient() {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) Log::Error("curl_multi_init failed: web requests will all fail");
}

CurlWebClient::~CurlWebClient() {
    // Shutting a request down takes its handle out of the multi handle, so this must come before
    // the cleanup; a caller may keep the request longer than the client lives.
    for (const auto& weak : requests_) {
        if (const auto request = weak.lock()) request->Shutdown();
    }
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> CurlWebClient::StartGet(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<CurlWebRequest>(url, options);
    // Without a multi handle the start fails, and the request reports it at the next Poll.
    request->Start(multi_, CurlWebRequest::Clock::now());
    requests_.push_back(request);
    return request;
}

void CurlWebClient::Poll() {
    if (multi_ != nullptr) {
        // Does whatever the sockets allow right now and returns; it never waits for the network.
        int running = 0;
        const CURLMcode code = curl_multi_perform(multi_, &running);
        if (code != CURLM_OK) Log::Error(std::string("curl_multi_perform failed: ") + curl_multi_strerror(code));
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Both read before Finish removes the handle, which frees the message.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            void* owner = nullptr;
            // This is the pointer `Start` stored. A destroyed request has already removed its
            // handle, so it is not reached here.
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
            if (owner != nullptr) static_cast<CurlWebRequest*>(owner)->Finish(result);
        }
    }
    const auto now = CurlWebRequest::Clock::now();
    // The predicate does the work too: it updates each live request once.
    std::erase_if(requests_, [now](const std::weak_ptr<CurlWebRequest>& weak) {
        const auto request = weak.lock();
        return request == nullptr || !request->Update(now);
    });
}

std::size_t CurlWebClient::inFlightCount() const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [](const auto& weak) {
        const auto request = weak.lock();
        return request != nullptr && !request->isDone();
    }));
}

}  // namespace engine
