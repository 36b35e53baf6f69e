#pragma once

#include <string>
#include <vector>

namespace engine {

// What the fake web client answers for one address.
struct FakeWebResponse {
    std::string body;
    // An HTTP status outside 200..299 makes the request an error ("HTTP 404 for <url>"), as the
    // real client does; 0 stands for a file address, which has none.
    long status = 200;
    // Non-empty: the request ends with this error text and no response code, as when there is no
    // connection or a redirect was refused.
    std::string error;
    // Polls that see the request still running; 0 finishes it at the first Poll.
    int framesBeforeDone = 0;
    // Time on the fake clock before it may finish, besides the frames.
    double secondsBeforeDone = 0.0;
    // The progress reported at the first, second... Poll while running; the last step holds.
    std::vector<float> progressSteps;
    // Never finishes on its own: fails once the request's stall or total time-out has passed on
    // the fake clock, as a server that accepted the connection and went quiet.
    bool stall = false;
};

}  // namespace engine
