#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Byte-level text helpers. Text is UTF-8 everywhere; none of these look at the locale.

// Splits at every separator and keeps empty fields, so a record with a trailing separator or
// empty columns keeps its column count: "" -> [""], "a," -> ["a", ""], ",," -> ["", "", ""].
std::vector<std::string> Split(std::string_view text, char separator);

// The inverse of Split: Join(Split(t, c), c) == t. Joining no parts gives "".
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// Case-sensitive, byte-exact. Every text contains the empty text.
bool Contains(std::string_view text, std::string_view part);

// Strips white space from both ends: ASCII blanks and control white space, and the Unicode
// white-space characters (no-break space, ideographic space, ...) that text tables typed on a
// phone keyboard tend to carry.
std::string Trim(std::string_view text);

// Replaces every non-overlapping occurrence of `from`, left to right. An empty `from` changes
// nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace engine
