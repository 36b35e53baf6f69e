#pragma once

#include <optional>
#include <string>

namespace engine {

// What a plug-in request gives back: success, or failure with the reason (no activity, no such
// method, an exception inside the plug-in). Boolean requests also carry their value.
class PluginResult {
public:
    static PluginResult Success() { return PluginResult(true, {}, std::nullopt); }
    static PluginResult Value(bool value) { return PluginResult(true, {}, value); }
    static PluginResult Failure(std::string reason) { return PluginResult(false, std::move(reason), std::nullopt); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }
    // The answer of a boolean request; none after a failure or for a request without a value.
    std::optional<bool> value() const { return value_; }

private:
    PluginResult(bool ok, std::string error, std::optional<bool> value)
        : ok_(ok), error_(std::move(error)), value_(value) {}

    bool ok_;
    std::string error_;
    std::optional<bool> value_;
};

}  // namespace engine
