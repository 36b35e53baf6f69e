/*
 * Logs each plug-in request, then decides its outcome from tables the test filled in by method
 * name. DoCall and DoCallBool record before anything else, then ask Refusal, and only after that
 * look for a scripted answer. DoCall's answers leave as messages posted to the engine, the same
 * way as injected ones, while DoCallBool returns its value directly.
 */
#include "platform/headless/plugin/RecordingPlugin.h"

#include "engine/core/Engine.h"
#include "protocol/PluginProtocol.h"

namespace engine {

std::vector<std::string> RecordingPlugin::methods() const {
    std::vector<std::string> out;
    for (const auto& r : requests_) out.push_back(r.method);
    return out;
}

int RecordingPlugin::CountOf(const std::string& method) const {
    int n = 0;
    for (const auto& r : requests_) n += r.method == method;
    return n;
}

void RecordingPlugin::Answer(const std::string& method, std::vector<PluginMessage> messages) {
    // The lambda owns the list and returns a copy, so every request of the method posts the full
    // set again.
    Answer(method, [messages = std::move(messages)](const Request&) { return messages; });
}

// Scripting an answer lifts an earlier Fail for the method. Fail itself leaves the responder in
// place, and wins over it because Refusal runs first.
void RecordingPlugin::Answer(const std::string& method, Responder responder) {
    failures_.erase(method);
    responders_[method] = std::move(responder);
}

void RecordingPlugin::AnswerBool(const std::string& method, std::optional<bool> value) {
    failures_.erase(method);
    boolAnswers_[method] = value;
}

void RecordingPlugin::Fail(const std::string& method, std::string reason) { failures_[method] = std::move(reason); }

void RecordingPlugin::Inject(std::string object, std::string method, std::string text) {
    engine_.PostMessage(std::move(object), std::move(method), std::move(text));
}

// No activity outranks a failure scripted for the method, and either one outranks every answer.
std::optional<PluginResult> RecordingPlugin::Refusal(const std::string& method) const {
    if (noActivity_) return PluginResult::Failure("no activity");
    if (auto it = failures_.find(method); it != failures_.end()) return PluginResult::Failure(it->second);
    return std::nullopt;
}

void RecordingPlugin::Post(const std::vector<PluginMessage>& messages) {
    for (const auto& m : messages) engine_.PostMessage(m.object, m.method, m.text);
}

PluginResult RecordingPlugin::DoCall(const std::string& method, const PluginArgs& args) {
    requests_.push_back({method, args, false});
    if (auto refusal = Refusal(method)) return *refusal;
    const bool videoRequest = method == protocol::IsVideoRewardAvailable || method == protocol::ShowVideoReward;
    // Checked ahead of the responders, so this mode also overrides an answer scripted for these
    // two requests.
    if (videosNotReady_ && videoRequest) {
        const std::string placement = args.empty() ? std::string() : args[0].text();
        Post({{std::string(protocol::KestrovaCMSObject), std::string(protocol::VideoRewardStatus),
               std::string(protocol::StatusNotReady) + "#" + placement}});
        return PluginResult::Success();
    }
    if (auto it = responders_.find(method); it != responders_.end()) {
        // Copies: the responder may script again, or make requests, while it answers.
        Responder responder = it->second;
        const Request request = requests_.back();
        Post(responder(request));
    }
    return PluginResult::Success();
}

PluginResult RecordingPlugin::DoCallBool(const std::string& method) {
    requests_.push_back({method, {}, true});
    if (auto refusal = Refusal(method)) return *refusal;
    auto it = boolAnswers_.find(method);
    // An absent entry and an entry holding none differ: the first answers false, the second fails.
    if (it == boolAnswers_.end()) return PluginResult::Value(false);
    if (!it->second) return PluginResult::Failure("scripted failure");
    return PluginResult::Value(*it->second);
}

}  // namespace engine
