/*
 * Passes requests to the current plug-in bridge and logs the traffic in both directions through
 * one text format.
 */
#include "game/state/NativeRequests.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/plugin/PluginBridge.h"

namespace game {

bool NativeRequests::Send(std::string_view method, const engine::PluginArgs& args) {
    // Logged before the call, so the request's line precedes whatever the call itself logs.
    engine::Log::Info("Plug-in request " + engine::DescribeRequest(method, args));
    // The bridge logs a failure with its reason.
    return engine::PluginBridge::Current().Call(method, args).ok();
}

std::optional<bool> NativeRequests::SendBool(std::string_view method) {
    engine::Log::Info("Plug-in request " + engine::DescribeRequest(method, {}));
    return engine::PluginBridge::Current().CallBool(method);
}

void NativeRequests::NoteMessage(std::string_view receiver, std::string_view method, std::string_view text) {
    // The message text is wrapped as a single argument to reuse the request format.
    engine::Log::Info("Plug-in message " + std::string(receiver) + "." +
                      engine::DescribeRequest(method, {engine::PluginArg(text)}));
}

}  // namespace game
