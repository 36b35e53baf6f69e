/*
 * Parses the whole text into a JSON tree, then checks the tree's shape from the outside in. Each
 * failure leaves through one helper, which sets the message if the caller wants one and gives no
 * table.
 */
#include "engine/text/Json.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::optional<std::vector<std::string>> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ParseTextTable(std::string_view json, std::string* error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        return Fail(error, std::string("JSON text table: ") + e.what());
    }
    if (!document.is_object()) return Fail(error, "JSON text table: the top level is not an object");
    const auto member = document.find("xml");
    if (member == document.end()) return Fail(error, "JSON text table: no \"xml\" member");
    if (!member->is_array()) return Fail(error, "JSON text table: \"xml\" is not an array");

    std::vector<std::string> lines;
    lines.reserve(member->size());
    // One bad element rejects the whole table: ["a", 5] fails at element 1, counted from zero,
    // rather than giving a list with a gap.
    for (std::size_t i = 0; i < member->size(); ++i) {
        const nlohmann::json& line = (*member)[i];
        if (!line.is_string())
            return Fail(error, "JSON text table: element " + std::to_string(i) + " of \"xml\" is not a string");
        lines.push_back(line.get<std::string>());
    }
    // A message left by an earlier call would otherwise outlast this success.
    if (error) error->clear();
    return lines;
}

}  // namespace engine
