#pragma once

#include <string>
#include <string_view>

namespace engine {

// Makes an address usable as it was written, for picture addresses read from the
// cross-promotion catalogue ("http://host/Covers/Hidden Café.png").
//
// Kept as they are: the unreserved characters (letters, digits, "-._~"), every delimiter an
// address is built from (":/?#[]@" and "!$&'()*+,;="), and a '%' that starts an escape
// ("%20"), so an address that is already escaped does not change. Percent-encoded, with
// upper-case hex: spaces, control bytes, '"', '<', '>', '\', '^', '`', '{', '|', '}', every byte of
// a non-ASCII character's UTF-8 form, and a '%' that does not start an escape.
std::string EscapeUri(std::string_view text);

}  // namespace engine
