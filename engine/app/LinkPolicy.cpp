/*
 * Checks a link in a fixed order: length, bytes, scheme, "//" and host. The first failed step ends
 * the check and explains itself if the caller passed a reason. A link that passes leaves the
 * reason untouched.
 */
#include "engine/app/LinkPolicy.h"

namespace engine {

namespace {

bool IsSchemeStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeChar(char c) {
    return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool Refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

}  // namespace

std::string LinkPolicy::Scheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsSchemeStart(url[0])) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!IsSchemeChar(c)) return {};
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme;
}

bool LinkPolicy::IsAllowed(std::string_view url, std::string* reason) {
    if (url.empty()) return Refuse(reason, "the link is empty");
    if (url.size() > kMaxLength) return Refuse(reason, "the link is too long");
    // Unsigned, since a UTF-8 byte above 0x7f can be negative as a plain char and would fall under
    // the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return Refuse(reason, "the link holds a blank or a control character");
    const std::string scheme = Scheme(url);
    if (scheme.empty()) return Refuse(reason, "the link has no scheme");
    if (scheme != "https" && scheme != "http" && scheme != "market")
        return Refuse(reason, "the scheme '" + scheme + "' is not allowed");
    // Lower-casing keeps the length, so this skips exactly the scheme and its colon.
    std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return Refuse(reason, "the link has no '//' after its scheme");
    rest.remove_prefix(2);
    const size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return Refuse(reason, "the link has no host");
    return true;
}

}  // namespace engine
