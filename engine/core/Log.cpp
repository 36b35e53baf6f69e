/*
 * Passes each log line to a replaceable sink, or to standard error when none is set. Write copies
 * the sink under the mutex and calls it after unlocking, so a sink may itself call SetSink or
 * SetEnabled without deadlock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    bool enabled = true;
};

// Built on first use, so logging works even during the static initialisation of other files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

void Log::DefaultSink(LogLevel level, std::string_view message) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Write(LogLevel level, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(State().mutex);
        if (!State().enabled) return;
        sink = State().sink;
    }
    // The sink runs outside the lock so that it may log again (tests forward lines).
    if (sink)
        sink(level, message);
    else
        DefaultSink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

}  // namespace engine
