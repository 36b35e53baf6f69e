#include "engine/web/WebRequest.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

std::string WebRequest::text() const {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(body_).starts_with(kByteOrderMark)) return body_.substr(kByteOrderMark.size());
    return body_;
}

void WebRequest::Abort() {
    if (done_) return;
    CancelTransfer();
    done_ = true;
    error_ = "Request aborted for " + url_;
}

void WebRequest::SetProgress(float progress) {
    if (done_) return;
    // Below 1 until done, so that "progress is 1" can be trusted to mean "finished", and never
    // backwards, since a bar that shrinks looks broken.
    progress_ = std::max(progress_, std::clamp(progress, 0.0f, 0.999f));
}

void WebRequest::Succeed(long responseCode, std::string body) {
    if (done_) return;
    done_ = true;
    responseCode_ = responseCode;
    body_ = std::move(body);
    progress_ = 1.0f;
}

void WebRequest::Fail(std::string message, long responseCode) {
    if (done_) return;
    done_ = true;
    responseCode_ = responseCode;
    error_ = message.empty() ? "Request failed for " + url_ : std::move(message);
    progress_ = 1.0f;
    // Failures come from outside (server, network, files); the caller takes its fallback.
    Log::Warning("Web request failed: " + error_);
}

}  // namespace engine
