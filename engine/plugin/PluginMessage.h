#pragma once

#include <string>

namespace engine {

// A message from the plug-in: the engine calls `method` with `text` on the scene object named
// `object` at the start of the next frame (Engine::PostMessage).
struct PluginMessage {
    std::string object;
    std::string method;
    std::string text;

    bool operator==(const PluginMessage& other) const = default;
};

}  // namespace engine
