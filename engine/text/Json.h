#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads a text table: a JSON object whose member "xml" is an array of strings; other members
// are ignored. Text that is not JSON, a top level that is not an object, a missing "xml" or an
// element that is not a string gives no table and, when asked, a message; nothing is thrown.
std::optional<std::vector<std::string>> ParseTextTable(std::string_view json, std::string* error = nullptr);

}  // namespace engine
