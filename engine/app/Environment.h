#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reading environment variables through a seam, so that folder and language rules are tested
// with made-up environments instead of the one the test runs in.
class Environment {
public:
    // The value of a variable; none when it is not set.
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

    // The process environment.
    static Lookup System();
    // A fixed table.
    static Lookup FromMap(std::map<std::string, std::string, std::less<>> values);
};

}  // namespace engine
