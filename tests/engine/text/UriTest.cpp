/*
 * Checks with one table that EscapeUri percent-encodes the bytes an address cannot hold and passes
 * the others through.
 */
#include "engine/text/Uri.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Uri, EscapesSpacesNonAsciiAndUnsafeCharactersOnly) {
    // Escaping works byte by byte, so the two UTF-8 bytes of é become %C3%A9. A '%' stays only
    // when two hex digits follow it: "a%2" has just one and becomes "a%252".
    const std::pair<std::string, std::string> cases[] = {
        {"http://host/a b.png", "http://host/a%20b.png"},
        {"https://host/Covers/Caf\xC3\xA9.png", "https://host/Covers/Caf%C3%A9.png"},
        {"http://host/\xE6\x97\xA5.jpg", "http://host/%E6%97%A5.jpg"},
        {"http://host/p?x=1&y=2#top", "http://host/p?x=1&y=2#top"},
        {"http://user@host:8080/[x]!$'()*+,;=", "http://user@host:8080/[x]!$'()*+,;="},
        {"AZaz09-._~", "AZaz09-._~"},
        // Escapes already there stay, so escaping twice changes nothing.
        {"http://host/a%20b", "http://host/a%20b"},
        {"%c3%a9", "%c3%a9"},
        // A '%' that starts no escape would break the address.
        {"100% fun", "100%25%20fun"},
        {"a%2", "a%252"},
        {"%zz", "%25zz"},
        {"%", "%25"},
        {"<>\"{}|\\^`", "%3C%3E%22%7B%7D%7C%5C%5E%60"},
        {"\t\n\x7F", "%09%0A%7F"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(EscapeUri(text), escaped);
        // Starts from the expected text, so a wrong first result does not blur this check.
        EXPECT_EQ(EscapeUri(escaped), escaped);
    }
}

}  // namespace
}  // namespace engine
