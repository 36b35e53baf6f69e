/*
 * Builds two kinds of lookup: one asks the process on each call, the other answers from a table it
 * owns.
 */
#include "engine/app/Environment.h"

#include <cstdlib>

namespace engine {

Environment::Lookup Environment::System() {
    return [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null, which getenv requires.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

Environment::Lookup Environment::FromMap(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace engine
