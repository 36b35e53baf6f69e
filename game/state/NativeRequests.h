#pragma once

#include <optional>
#include <string_view>

#include "engine/plugin/PluginArg.h"

namespace game {

// The game's side of the conversation with the native plug-in. Requests go through the installed
// bridge and never throw; a failure comes back as false (or none) and the caller takes its own
// fallback. Each request and each message received is one line in the log, so the conversation
// can be followed in order.
class NativeRequests {
public:
    // True when the plug-in took the request.
    static bool Send(std::string_view method, const engine::PluginArgs& args = {});
    // The answer of a request that answers at once; none when it failed.
    static std::optional<bool> SendBool(std::string_view method);
    // Notes a message from the plug-in as its receiver handles it.
    static void NoteMessage(std::string_view receiver, std::string_view method, std::string_view text);
};

}  // namespace game
