#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/web/WebClient.h"

namespace engine {

class CurlWebRequest;

// Web requests over libcurl's multi interface: any number in flight, all advanced by Poll without
// waiting on the network.
class CurlWebClient final : public WebClient {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Poll() override;
    // Requests started and neither finished nor released.
    std::size_t inFlightCount() const;

protected:
    std::shared_ptr<WebRequest> StartGet(const std::string& url, const WebRequestOptions& options) override;

private:
    CURLM* multi_ = nullptr;
    // Weak, so that the caller dropping a request is what releases it.
    std::vector<std::weak_ptr<CurlWebRequest>> requests_;
};

}  // namespace engine
