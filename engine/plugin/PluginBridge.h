#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/plugin/PluginArg.h"
#include "engine/plugin/PluginResult.h"

namespace engine {

// The game's way into the phone's native plug-in: requests by method name with typed arguments.
// A request never throws; whatever goes wrong on the other side comes back as a failure, is
// logged as a warning, and the caller takes its own fallback. Only a boolean request answers at
// once; every other answer comes later as a message posted to a named scene object
// (Engine::PostMessage), so it arrives at the start of a later frame and never inside the call.
//
// Implementations: the desktop stand-in (desktop/plugin), the recording fake for tests
// (platform/headless/plugin). When none is installed, requests fail as they do on a device where
// the plug-in cannot be reached.
class PluginBridge {
public:
    virtual ~PluginBridge() = default;

    PluginResult Call(std::string_view method, const PluginArgs& args = {});
    // A request that answers a boolean at once; none when the request failed.
    std::optional<bool> CallBool(std::string_view method);
    // The same with the reason of a failure.
    PluginResult CallBoolResult(std::string_view method);

    // The installed bridge, or one that fails every request ("no plug-in").
    static PluginBridge& Current();
    // Installs a bridge for the whole program (nullptr uninstalls), as tests do; a host hands its
    // bridge to the engine instead (PlatformServices). The caller keeps ownership and uninstalls
    // it before destroying it.
    static void Install(PluginBridge* bridge);

protected:
    virtual PluginResult DoCall(const std::string& method, const PluginArgs& args) = 0;
    virtual PluginResult DoCallBool(const std::string& method) = 0;
};

}  // namespace engine
