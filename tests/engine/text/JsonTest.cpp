/*
 * Checks ParseTextTable, which takes the strings of the "xml" array out of a JSON object, or
 * answers nullopt with an error text when syntax or shape is wrong.
 */
#include "engine/text/Json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, TextTableReadsTheXmlArrayAndIgnoresTheRest) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"xml":["Play","Options"]})", {"Play", "Options"}},
        {R"({"version":3,"xml":[],"extra":{"xml":[1]}})", {}},
        {R"( { "xml" : [ "a\"b", "\u00e9", "line\nbreak", "" ] } )", {"a\"b", "\xC3\xA9", "line\nbreak", ""}},
        {"\xEF\xBB\xBF{\"xml\":[\"\xD0\xB4\xD0\xB0\"]}", {"\xD0\xB4\xD0\xB0"}},
    };
    for (const auto& [json, lines] : cases) {
        SCOPED_TRACE(json);
        // Starts out filled, so a successful parse has to clear the error and not merely leave it
        // alone.
        std::string error = "stale";
        EXPECT_EQ(ParseTextTable(json, &error), lines);
        EXPECT_EQ(error, "");
    }
}

TEST(Json, BadTextOrShapeIsAnErrorResult) {
    const std::string cases[] = {
        "",
        "{",
        "not json",
        "[]",
        "\"xml\"",
        R"({"xml":"Play"})",
        R"({"xml":{"0":"Play"}})",
        R"({"xml":[1]})",
        R"({"xml":["a",null]})",
        R"({"xml":[["a"]]})",
        R"({"other":[]})",
        R"({"XML":["a"]})",
        R"({"xml":["a"]} trailing)",
        "{\"xml\":[\"\xFF\"]}",  // not UTF-8
        std::string(100000, '['),
    };
    for (const std::string& json : cases) {
        // The trace is cut to 40 characters because the last case is 100000 open brackets, there
        // to show that deep nesting ends in an error and not in an exhausted stack.
        SCOPED_TRACE(json.substr(0, 40));
        std::string error;
        EXPECT_EQ(ParseTextTable(json, &error), std::nullopt);
        EXPECT_NE(error, "");
        // The error pointer may be left out.
        EXPECT_EQ(ParseTextTable(json), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
