#pragma once

#include <string>

namespace desktop {

// The desktop's answer to "is the network there?": whether the content address can be reached
// right now. It blocks for at most the time-out, so the plug-in runs it off the frame.
class ConnectivityProbe {
public:
    static constexpr int kTimeoutMilliseconds = 1500;

    // file: the folder or file exists. http and https: a TCP connection to the host's port opens
    // within the time-out. Anything else: false.
    static bool Reachable(const std::string& url, int timeoutMilliseconds = kTimeoutMilliseconds);
};

}  // namespace desktop
