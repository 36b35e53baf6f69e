#pragma once

#include <string>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"
#include "platform/headless/web/FakeWebResponse.h"

namespace engine {

// A request answered from a script by FakeWebClient.
class FakeWebRequest final : public WebRequest {
public:
    FakeWebRequest(std::string url, const WebRequestOptions& options, FakeWebResponse response, double startSeconds);

    // One Poll at the fake clock's time; returns whether the request is still running.
    bool Advance(double nowSeconds);

protected:
    void CancelTransfer() override {}

private:
    void Complete();

    WebRequestOptions options_;
    FakeWebResponse response_;
    double startSeconds_;
    int polls_ = 0;
};

}  // namespace engine
