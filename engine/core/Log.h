#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// One log for the whole program. The sink is replaceable (tests capture it); the game can switch
// the log off for the rest of the run when the plug-in asks it to.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink and returns the previous one. An empty sink restores the default
    // (standard error).
    static Sink SetSink(Sink sink);
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static void DefaultSink(LogLevel level, std::string_view message);
};

}  // namespace engine
