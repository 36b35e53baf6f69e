/*
 * Walks the text byte by byte and either copies a byte or writes it as '%' and two hex digits,
 * with small predicates deciding which.
 */
#include "engine/text/Uri.h"

namespace engine {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsKept(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':                                         // unreserved
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':           // delimiters
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':
        case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string EscapeUri(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The bound keeps both look-ahead reads inside the text, so a final "%2" becomes "%252".
        // Only the '%' is copied on this turn; its two digits pass as kept characters on the next
        // ones.
        const bool startsEscape =
            c == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
        if (IsKept(c) || startsEscape) {
            escaped.push_back(c);
            continue;
        }
        // A plain char may be negative from 0x80 up, which would spoil the table index. 0xC3 gives
        // 12 and 3, hence "%C3".
        const auto byte = static_cast<unsigned char>(c);
        escaped.push_back('%');
        escaped.push_back(kHex[byte >> 4]);
        escaped.push_back(kHex[byte & 0x0F]);
    }
    return escaped;
}

}  // namespace engine
