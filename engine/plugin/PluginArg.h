#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One argument of a plug-in request. The native side declares each method with exact parameter
// types, so a text "11223310" and the integer 11223310 are different calls: the two notification
// requests take their identifier as an integer, everything else takes texts.
class PluginArg {
public:
    PluginArg(std::string text) : text_(std::move(text)) {}          // NOLINT: arguments read as literals
    PluginArg(std::string_view text) : text_(text) {}                // NOLINT
    PluginArg(const char* text) : text_(text) {}                     // NOLINT
    PluginArg(std::int32_t number) : isInt_(true), integer_(number) {}  // NOLINT

    bool isText() const { return !isInt_; }
    bool isInt() const { return isInt_; }
    // The text, or "" for an integer argument.
    const std::string& text() const { return text_; }
    // The integer, or 0 for a text argument.
    std::int32_t integer() const { return integer_; }

    // For logs and journals: texts in double quotes (quotes, backslashes and line breaks escaped,
    // so one request stays on one line), integers bare.
    std::string Describe() const;

    bool operator==(const PluginArg& other) const = default;

private:
    // Two plain fields rather than a variant: simpler to copy, and the text of an integer
    // argument reads as "" for free.
    bool isInt_ = false;
    std::string text_;
    std::int32_t integer_ = 0;
};

using PluginArgs = std::vector<PluginArg>;

// "method("a", 5)": a request as one log line.
std::string DescribeRequest(std::string_view method, const PluginArgs& args);

}  // namespace engine
