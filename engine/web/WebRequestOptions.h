#pragma once

#include <cstddef>

namespace engine {

// Limits applied to one request. A time-out of 0 means "no limit". Every time-out is real time
// (wall clock), so a frozen game clock, as around a full-screen ad, does not hold a request open.
struct WebRequestOptions {
    static constexpr std::size_t kMiB = 1024 * 1024;

    // Reaching the server: a content server that is down must not hold the splash for long.
    double connectTimeoutSeconds = 5.0;
    // The whole transfer, connect included. Raise it for bundles, which can be large.
    double totalTimeoutSeconds = 10.0;
    // No byte (header or body) received for this long ends the request, whatever the total.
    double stallTimeoutSeconds = 10.0;
    // A body past this size ends the request as an error and stops the transfer.
    std::size_t maxBodyBytes = 64 * kMiB;
    // Redirects followed before giving up; a redirect never changes the scheme.
    int maxRedirects = 5;

    // Small text files: the path file, the versions file, the connectivity probe.
    static WebRequestOptions Text() {
        WebRequestOptions options;
        options.maxBodyBytes = 4 * kMiB;
        return options;
    }
    // Catalogue pictures shown in menus.
    static WebRequestOptions Picture() {
        WebRequestOptions options;
        options.totalTimeoutSeconds = 30.0;
        options.maxBodyBytes = 16 * kMiB;
        return options;
    }
    // Level bundles: big and possibly on a slow line, so the total is generous and a dead line is
    // caught by the stall time-out instead.
    static WebRequestOptions Bundle() {
        WebRequestOptions options;
        options.totalTimeoutSeconds = 900.0;
        options.stallTimeoutSeconds = 20.0;
        options.maxBodyBytes = 256 * kMiB;
        return options;
    }
};

}  // namespace engine
