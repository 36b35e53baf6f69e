/*
 * Finds the scheme of an address, decides which schemes may be used, and turns local paths into
 * file addresses and back. The scheme tests rest on UrlScheme, whose empty answer for a malformed
 * scheme is never an allowed one. FileUrlFromPath escapes byte by byte and PathFromFileUrl decodes
 * the same way, so an absolute path survives the round trip.
 */
#include "engine/web/WebUrl.h"

#include <cctype>

namespace engine {
namespace {

bool IsSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

// Unreserved characters and the path separators stay as they are; everything else is escaped.
bool KeepsInPath(char c) {
    // The cast matters: std::isalnum is undefined for a negative value, which a plain char holding
    // a UTF-8 byte can be.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    return scheme;
}

bool IsAllowedWebScheme(const std::string& scheme) {
    return scheme == "https" || scheme == "http" || scheme == "file";
}

// From http, both http and https pass; from https only https does, and from file only file.
bool KeepsSchemeOf(const std::string& address, const std::string& cameFrom) {
    const std::string scheme = UrlScheme(address), origin = UrlScheme(cameFrom);
    if (scheme.empty() || !IsAllowedWebScheme(scheme)) return false;
    return scheme == origin || (origin == "http" && scheme == "https");
}

std::string FileUrlFromPath(const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath.generic_string()) {
        if (KeepsInPath(c)) {
            url += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            url += '%';
            // High half first: a space, 0x20, becomes "%20".
            url += kHex[u >> 4];
            url += kHex[u & 0x0F];
        }
    }
    return url;
}

std::optional<std::filesystem::path> PathFromFileUrl(const std::string& url) {
    if (UrlScheme(url) != "file") return std::nullopt;
    // Cut by length, 5 for "file:", since the scheme may be written in capitals.
    std::string rest = url.substr(5);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.erase(0, 2);
    // The authority must be empty or "localhost"; a file on another host is not ours to read.
    if (rest.starts_with("localhost/")) rest.erase(0, 9);
    if (!rest.starts_with("/")) return std::nullopt;
    // Cut before decoding, so an escaped "%3F" or "%23" stays part of the file name.
    const auto end = rest.find_first_of("?#");
    if (end != std::string::npos) rest.resize(end);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\0') return std::nullopt;
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must exist: in "/a%4" the '%' is at 2 and the size is 4, so it is refused.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = HexValue(rest[i + 1]);
        const int low = HexValue(rest[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char decoded = static_cast<char>(high * 16 + low);
        if (decoded == '\0') return std::nullopt;
        path += decoded;
        i += 2;
    }
    return std::filesystem::path(path);
}

}  // namespace engine
