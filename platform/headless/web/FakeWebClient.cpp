/*
 * Answers web requests without a network. StartGet logs the call and fixes the answer at once, and
 * each Poll then advances the running requests to the current fake time until they end. The client
 * keeps only weak references to requests, so the caller must hold on to one for it to progress;
 * the call log is separate and outlives them.
 */
#include "platform/headless/web/FakeWebClient.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/web/WebUrl.h"
#include "platform/headless/web/FakeWebRequest.h"

namespace engine {

FakeWebClient::FakeWebClient() = default;
FakeWebClient::~FakeWebClient() = default;

void FakeWebClient::Script(const std::string& url, FakeWebResponse response) { scripts_[url] = std::move(response); }

void FakeWebClient::ClearScripts() { scripts_.clear(); }

double FakeWebClient::nowSeconds() const { return (clock_ ? clock_() : 0.0) + offsetSeconds_; }

// A script wins over the disk, even for a file address. Failures come back as an answer with error
// text, so the request still starts and fails at a later Poll.
FakeWebResponse FakeWebClient::AnswerFor(const std::string& url) const {
    if (const auto found = scripts_.find(url); found != scripts_.end()) return found->second;
    FakeWebResponse answer;
    if (serveFiles_) {
        if (const auto path = PathFromFileUrl(url)) {
            answer.status = 0;
            std::error_code error;
            std::ifstream file;
            // Checked first because opening a folder as a stream can succeed on some platforms.
            if (std::filesystem::is_regular_file(*path, error)) file.open(*path, std::ios::binary);
            if (!file.is_open()) {
                answer.error = "Could not read the file for " + url;
                return answer;
            }
            answer.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            if (file.bad()) answer.error = "Could not read the file for " + url;
            return answer;
        }
    }
    answer.status = 0;
    answer.error = "No scripted answer for " + url;
    return answer;
}

std::shared_ptr<WebRequest> FakeWebClient::StartGet(const std::string& url, const WebRequestOptions& options) {
    calls_.push_back({url, options});
    auto request = std::make_shared<FakeWebRequest>(url, options, AnswerFor(url), nowSeconds());
    requests_.push_back(request);
    return request;
}

void FakeWebClient::Poll() {
    const double now = nowSeconds();
    std::erase_if(requests_, [now](const std::weak_ptr<FakeWebRequest>& weak) {
        const auto request = weak.lock();
        return request == nullptr || !request->Advance(now);
    });
}

void FakeWebClient::Poll(double dtSeconds) {
    AdvanceClock(dtSeconds);
    Poll();
}

std::vector<std::string> FakeWebClient::requestedUrls() const {
    std::vector<std::string> urls;
    urls.reserve(calls_.size());
    for (const auto& call : calls_) urls.push_back(call.url);
    return urls;
}

// Requests that ended or were released can stay in the list until the next Poll, so its size alone
// would count too many.
std::size_t FakeWebClient::inFlightCount() const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [](const auto& weak) {
        const auto request = weak.lock();
        return request != nullptr && !request->isDone();
    }));
}

}  // namespace engine
