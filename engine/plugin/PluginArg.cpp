/*
 * Renders a plug-in request as one log line, quoting texts and leaving integers bare, so "5" and 5
 * stay distinguishable.
 */
#include "engine/plugin/PluginArg.h"

namespace engine {

std::string PluginArg::Describe() const {
    if (isInt()) return std::to_string(integer());
    std::string out = "\"";
    for (char c : text()) {
        switch (c) {
            case '"': out += "\\\""; break;
            // Doubling the backslash keeps a text holding a backslash and an n distinct from one
            // holding a line break.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    out += '"';
    return out;
}

std::string DescribeRequest(std::string_view method, const PluginArgs& args) {
    std::string out(method);
    out += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].Describe();
    }
    out += ')';
    return out;
}

}  // namespace engine
