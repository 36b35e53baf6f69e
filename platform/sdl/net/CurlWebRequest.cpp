/*
 * Carries one transfer from set-up to a single outcome. `Start` configures an easy handle and
 * joins it to the multi handle; while curl runs, two callbacks collect the body, note the
 * announced length and stamp the last activity. The outcome is then reported by `Finish`, by
 * `Update` for a failed start or a stall, or by `Shutdown`, in each case with the handle already
 * released. A null `easy_` means there is no transfer left to touch.
 */
#include "platform/sdl/net/CurlWebRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/web/WebUrl.h"

namespace engine {
namespace {

// The share of progress an unannounced body gets per byte: half way at this many bytes, so the
// bar moves on small files and still has room on large ones.
constexpr double kUnknownLengthHalfBytes = 64.0 * 1024.0;

long Milliseconds(double seconds) {
    return static_cast<long>(std::llround(seconds * 1000.0));
}

// %g drops trailing zeros, so 30.0 reads "30 s" and 2.5 reads "2.5 s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// The base is built first and takes the address, so the scheme is read from `this->url()`; the
// parameter has been moved from by then.
CurlWebRequest::CurlWebRequest(std::string url, const WebRequestOptions& options)
    : WebRequest(std::move(url)), options_(options), scheme_(UrlScheme(this->url())) {}

CurlWebRequest::~CurlWebRequest() { Release(); }

// The stall clock starts here, so time spent connecting counts towards it. With a null `multi`,
// adding the handle fails and the request takes the set-up failure path.
void CurlWebRequest::Start(CURLM* multi, Clock::time_point now) {
    lastActivity_ = now;
    if (!IsAllowedWebScheme(scheme_)) {
        startError_ = "Address scheme not allowed (only https, http and file) for " + url();
        return;
    }
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        startError_ = "Could not start a transfer for " + url();
        return;
    }
    bool ok = true;
    // After one failure the remaining options are skipped, and the single check of `ok` below
    // covers them all. curl_easy_setopt is variadic, so each value must already have the type curl
    // expects, hence 1L and the casts.
    const auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK; };
    set(CURLOPT_URL, url().c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    // Time-outs are curl's own, measured on the wall clock; no signals, since the game has threads.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "https,http,file");
    // A redirect may only go on in the scheme it started with: an http server must not be able to
    // point the game at local files, nor an https address fall back to plain http.
    set(CURLOPT_REDIR_PROTOCOLS_STR, scheme_.c_str());
    set(CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(options_.maxRedirects, 0)));
    // Zero or less leaves curl's own default in place, which for the total time is no limit.
    if (options_.connectTimeoutSeconds > 0) set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeoutSeconds));
    if (options_.totalTimeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, Milliseconds(options_.totalTimeoutSeconds));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    set(CURLOPT_WRITEFUNCTION, &CurlWebRequest::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &CurlWebRequest::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_USERAGENT, "Seekscape");
    if (!ok || curl_multi_add_handle(multi, easy_) != CURLM_OK) {
        startError_ = "Could not set up a transfer for " + url();
        Release();
        return;
    }
    // Set only once the handle has joined, so the `Release` in the failure branch does not try to
    // remove it from a multi handle it never entered.
    multi_ = multi;
}

std::size_t CurlWebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<CurlWebRequest*>(self);
    const std::size_t bytes = size * count;
    request.lastActivity_ = Clock::now();
    // Checked before appending, so the buffer never passes the cap: with a cap of 100 and 90
    // received, 10 more are kept and 11 end the transfer. This also catches bodies whose length
    // was not announced.
    if (request.received_.size() + bytes > request.options_.maxBodyBytes) {
        // Returning short makes curl stop the transfer with a write error.
        request.tooLarge_ = true;
        return 0;
    }
    request.received_.append(data, bytes);
    return bytes;
}

// Curl passes one complete header line at a time, for every response in a redirect chain.
// Returning anything but the full byte count would abort the transfer.
std::size_t CurlWebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<CurlWebRequest*>(self);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    request.lastActivity_ = Clock::now();
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or an interim answer): only the last one's body
        // and length count.
        request.received_.clear();
        request.expectedBytes_ = -1;
    } else if (StartsWithNoCase(line, "content-length:")) {
        // The prefix is 15 characters long. For "Content-Length: 1234" the blank is skipped and
        // parsing stops at the line ending; a value that is malformed, negative or too large
        // leaves the expected size as it was.
        std::string_view value = line.substr(15);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        long long length = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc() && end != value.data() && length >= 0) request.expectedBytes_ = length;
    }
    return bytes;
}

void CurlWebRequest::Finish(CURLcode result) {
    if (easy_ == nullptr) return;
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    const char* effective = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    // Curl owns the string behind `effective` and frees it with the handle, so it is copied before
    // `Release`. `errorBuffer_` is a member and stays readable afterwards.
    const std::string effectiveUrl = effective != nullptr ? effective : "";
    Release();

    if (result != CURLE_OK || tooLarge_) {
        Fail(FailureMessage(result, effectiveUrl), code);
        return;
    }
    // A file transfer has no HTTP status and its code is 0, so the 2xx rule applies to http and
    // https alone.
    const bool isHttp = scheme_ == "http" || scheme_ == "https";
    if (isHttp && (code < 200 || code >= 300)) {
        Fail("HTTP " + std::to_string(code) + " for " + url(), code);
        return;
    }
    Succeed(code, std::move(received_));
}

std::string CurlWebRequest::FailureMessage(CURLcode result, const std::string& effectiveUrl) const {
    // Tested first because curl reports a body cut off by `OnBody` as a plain write error, which
    // would hide the real cause.
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
        return "Body larger than " + std::to_string(options_.maxBodyBytes) + " bytes for " + url();
    // Curl does not fill the buffer for every error; the general text for the code steps in when
    // it is empty.
    const std::string detail = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return "Timed out for " + url() + " (" + detail + ")";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Too many redirects for " + url();
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The start was checked, so an unsupported scheme here comes from a redirect.
            if (UrlScheme(effectiveUrl) != scheme_)
                return "Redirect to another scheme refused for " + url() + " (to " + effectiveUrl + ")";
            break;
        default:
            break;
    }
    return "Request failed for " + url() + ": " + detail;
}

bool CurlWebRequest::Update(Clock::time_point now) {
    if (isDone()) return false;
    if (!startError_.empty()) {
        Fail(startError_);
        return false;
    }
    // Both callbacks stamp `lastActivity_`, so headers count as activity too. A slow transfer that
    // keeps delivering passes this test however long it takes.
    if (options_.stallTimeoutSeconds > 0 &&
        std::chrono::duration<double>(now - lastActivity_).count() >= options_.stallTimeoutSeconds) {
        Release();
        Fail("No data for " + Seconds(options_.stallTimeoutSeconds) + " (stalled) for " + url());
        return false;
    }
    long long expected = expectedBytes_;
    if (expected < 0 && easy_ != nullptr) {
        // File transfers have no headers; curl knows their size.
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) expected = length;
    }
    // With a known size, 50 of 200 bytes give 0.25. Without one, 64 KiB give 0.5 and 192 KiB give
    // 0.75, approaching 1 without an end in sight. An expected size of 0 takes the second form,
    // which avoids dividing by zero.
    const auto got = static_cast<double>(received_.size());
    if (expected > 0)
        SetProgress(static_cast<float>(got / static_cast<double>(expected)));
    else
        SetProgress(static_cast<float>(got / (got + kUnknownLengthHalfBytes)));
    return true;
}

// A request that already has its outcome keeps it.
void CurlWebRequest::Shutdown() {
    if (isDone()) return;
    Release();
    Fail("Web client shut down before the end of " + url());
}

void CurlWebRequest::CancelTransfer() { Release(); }

// May be called repeatedly: the first call clears `easy_` and later ones return at once, so the
// destructor can follow any ending. The handle must leave the multi handle before it is cleaned
// up.
void CurlWebRequest::Release() {
    if (easy_ == nullptr) return;
    if (multi_ != nullptr) curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    multi_ = nullptr;
}

}  // namespace engine
