/*
 * Plays out one scripted answer over successive Advance calls. Each call counts a poll, then tries
 * completion, then the time-outs, and reports progress only if the request is still running.
 * Elapsed time is measured from the start time given to the constructor.
 */
#include "platform/headless/web/FakeWebRequest.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// A limit of zero or less means no time-out.
bool Reached(double elapsed, double limit) { return limit > 0 && elapsed >= limit; }

}  // namespace

FakeWebRequest::FakeWebRequest(std::string url, const WebRequestOptions& options, FakeWebResponse response,
                               double startSeconds)
    : WebRequest(std::move(url)), options_(options), response_(std::move(response)), startSeconds_(startSeconds) {}

bool FakeWebRequest::Advance(double nowSeconds) {
    if (isDone()) return false;
    ++polls_;
    const double elapsed = nowSeconds - startSeconds_;
    // Polls and time must both be met: with framesBeforeDone 2, polls 1 and 2 keep running and
    // poll 3 may finish. An answer due in the same poll as a time-out wins, because this comes
    // first.
    const bool finishes =
        !response_.stall && polls_ > response_.framesBeforeDone && elapsed >= response_.secondsBeforeDone;
    if (finishes) {
        Complete();
        return false;
    }
    // The same messages and order of checks as the real client: a quiet line trips the stall
    // time-out, anything slower than the total trips that.
    if (response_.stall && Reached(elapsed, options_.stallTimeoutSeconds)) {
        Fail("No data for " + Seconds(options_.stallTimeoutSeconds) + " (stalled) for " + url());
        return false;
    }
    if (Reached(elapsed, options_.totalTimeoutSeconds)) {
        Fail("Timed out for " + url() + " (after " + Seconds(options_.totalTimeoutSeconds) + ")");
        return false;
    }
    if (!response_.progressSteps.empty()) {
        // Poll 1 takes step 0 and the index stops at the last: with two steps, polls 2, 3 and
        // later report step 1.
        const auto step = std::min<std::size_t>(static_cast<std::size_t>(polls_ - 1), response_.progressSteps.size() - 1);
        SetProgress(response_.progressSteps[step]);
    }
    return true;
}

void FakeWebRequest::Complete() {
    const long status = response_.status;
    // Error text outranks the status, and the status outranks the size. A body of exactly
    // maxBodyBytes is accepted.
    if (!response_.error.empty()) {
        Fail(response_.error);
    } else if (status != 0 && (status < 200 || status >= 300)) {
        Fail("HTTP " + std::to_string(status) + " for " + url(), status);
    } else if (response_.body.size() > options_.maxBodyBytes) {
        Fail("Body larger than " + std::to_string(options_.maxBodyBytes) + " bytes for " + url());
    } else {
        Succeed(status, std::move(response_.body));
    }
}

}  // namespace engine
