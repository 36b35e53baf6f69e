#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/plugin/PluginBridge.h"
#include "engine/plugin/PluginMessage.h"

namespace engine {

class Engine;

// The plug-in for game tests: records every request with its typed arguments in order, and
// answers only what the test scripted. Answers are posted as messages during the request, so they
// arrive at the start of the next frame, as a phone's would.
//
// Modes: "no activity" fails every request (the phone's plug-in unreachable); "videos not ready"
// answers the rewarded-video requests with "NotReady" for their placement.
class RecordingPlugin : public PluginBridge {
public:
    struct Request {
        std::string method;
        PluginArgs args;
        bool boolean = false;  // made through CallBool
        bool operator==(const Request& other) const = default;
    };
    // The messages to post for one request.
    using Responder = std::function<std::vector<PluginMessage>(const Request& request)>;

    explicit RecordingPlugin(Engine& engine) : engine_(engine) {}

    // Requests in the order they were made, failed ones included.
    const std::vector<Request>& requests() const { return requests_; }
    std::vector<std::string> methods() const;
    int CountOf(const std::string& method) const;
    void ClearRequests() { requests_.clear(); }

    // Every later request of `method` posts these messages (replacing an earlier script).
    void Answer(const std::string& method, std::vector<PluginMessage> messages);
    void Answer(const std::string& method, Responder responder);
    // What CallBool(method) returns; none makes it fail. Unscripted boolean requests answer
    // false.
    void AnswerBool(const std::string& method, std::optional<bool> value);
    // A scripted request that fails instead of answering.
    void Fail(const std::string& method, std::string reason = "scripted failure");

    void SetNoActivity(bool on) { noActivity_ = on; }
    void SetVideosNotReady(bool on) { videosNotReady_ = on; }

    // A message the plug-in sends unprompted; arrives at the start of the next frame.
    void Inject(std::string object, std::string method, std::string text = {});

protected:
    PluginResult DoCall(const std::string& method, const PluginArgs& args) override;
    PluginResult DoCallBool(const std::string& method) override;

private:
    std::optional<PluginResult> Refusal(const std::string& method) const;
    void Post(const std::vector<PluginMessage>& messages);

    Engine& engine_;
    std::vector<Request> requests_;
    std::map<std::string, Responder, std::less<>> responders_;
    std::map<std::string, std::optional<bool>, std::less<>> boolAnswers_;
    std::map<std::string, std::string, std::less<>> failures_;
    bool noActivity_ = false;
    bool videosNotReady_ = false;
};

}  // namespace engine
