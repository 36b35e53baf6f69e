#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebClient.h"
#include "platform/headless/web/FakeWebResponse.h"

namespace engine {

class FakeWebRequest;

// Web requests answered from a script, for headless tests: addresses are matched exactly, and
// time is the fake's own clock, so time-outs are tested without waiting.
class FakeWebClient final : public WebClient {
public:
    struct Call {
        std::string url;
        WebRequestOptions options;
    };

    FakeWebClient();
    ~FakeWebClient() override;

    // The answer for every later request of this address (a request keeps the answer it started
    // with). An address without one fails with "No scripted answer for <url>".
    void Script(const std::string& url, FakeWebResponse response);
    void ClearScripts();
    // Unscripted file addresses are read from disk, so the built-in content folder works as it
    // does with the real client.
    void SetServeFiles(bool serveFiles) { serveFiles_ = serveFiles; }

    // The clock in real seconds, for instance the engine's unscaled time. The fake's own offset,
    // moved by AdvanceClock, is added to it; without a clock, the offset alone is the time.
    void SetClock(std::function<double()> realSeconds) { clock_ = std::move(realSeconds); }
    void AdvanceClock(double seconds) { offsetSeconds_ += seconds; }
    double nowSeconds() const;

    void Poll() override;
    // AdvanceClock, then Poll: one frame of the given length.
    void Poll(double dtSeconds);

    // Every request made, in order, released ones included.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> requestedUrls() const;
    std::size_t inFlightCount() const;

protected:
    std::shared_ptr<WebRequest> StartGet(const std::string& url, const WebRequestOptions& options) override;

private:
    FakeWebResponse AnswerFor(const std::string& url) const;

    std::map<std::string, FakeWebResponse> scripts_;
    bool serveFiles_ = false;
    std::function<double()> clock_;
    double offsetSeconds_ = 0.0;
    std::vector<Call> calls_;
    std::vector<std::weak_ptr<FakeWebRequest>> requests_;
};

}  // namespace engine
