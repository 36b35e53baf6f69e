/*
 * Splits, joins, searches, trims and replaces by comparing bytes, and returns new strings that do
 * not refer to the input. Only Trim needs helpers: two functions that each take one white-space
 * character off an end, called until they find none.
 */
#include "engine/text/Strings.h"

#include <array>

namespace engine {

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        // The rest is added even when it is empty: in "a," the comma is at 1, `start` becomes 2,
        // and substr at exactly the size gives an empty view.
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined.append(separator);
        joined.append(parts[i]);
    }
    return joined;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

namespace {

// UTF-8 forms of the Unicode White_Space characters outside ASCII.
constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool StripFront(std::string_view& text) {
    if (text.empty()) return false;
    if (IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
        return true;
    }
    for (std::string_view space : kUnicodeSpaces) {
        if (text.starts_with(space)) {
            text.remove_prefix(space.size());
            return true;
        }
    }
    return false;
}

bool StripBack(std::string_view& text) {
    if (text.empty()) return false;
    if (IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
        return true;
    }
    for (std::string_view space : kUnicodeSpaces) {
        // The whole sequence has to match. "à" is C3 A0 and shares its last byte with the no-break
        // space C2 A0, so a test of that byte alone would cut letters in half.
        if (text.ends_with(space)) {
            text.remove_suffix(space.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Trim(std::string_view text) {
    while (StripFront(text)) {
    }
    while (StripBack(text)) {
    }
    return std::string(text);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at `start` without moving it forward, and the loop would not
    // end.
    if (from.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    while (true) {
        std::size_t found = text.find(from, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        result.append(to);
        // The search goes on in the source text, behind the match, so inserted text is not
        // searched again: replacing "a" with "aa" in "aa" gives "aaaa".
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace engine
