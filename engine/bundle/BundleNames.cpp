/*
 * Checks and formats names by scanning their bytes, with no state and no file access. Taking a
 * name from an address does not validate it, so that result still has to go through the
 * bundle-name check before it is used as a file name.
 */
#include "engine/bundle/BundleNames.h"

namespace engine {

std::optional<std::string> BundleNames::EntryNameProblem(std::string_view name, std::size_t maxBytes) {
    if (name.empty()) return "empty name";
    if (name.size() > maxBytes) return "name longer than " + std::to_string(maxBytes) + " bytes";
    if (name.front() == '/') return "absolute name";
    for (char c : name) {
        // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 text, are not mistaken for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return "NUL in name";
        if (byte < 0x20 || byte == 0x7f) return "control character in name";
        if (c == '\\') return "backslash in name";
    }
    std::size_t start = 0;
    // Walks the segments: "images/room.png" gives "images", then "room.png" from position 7. A
    // trailing slash leaves an empty last segment, so "images/" is refused, as is "a//b".
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) return "empty segment in name";
        if (segment == ".") return "\".\" segment in name";
        if (segment == "..") return "\"..\" segment in name";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<std::string> BundleNames::BundleNameProblem(std::string_view name) {
    constexpr std::size_t maxBytes = 128;
    if (name.empty()) return "empty bundle name";
    if (name.size() > maxBytes) return "bundle name longer than " + std::to_string(maxBytes) + " bytes";
    // Rules out "." and ".." and keeps stored files apart from temporaries, whose prefix starts
    // with a dot.
    if (name.front() == '.') return "bundle name starts with '.'";
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-' || c == '.';
        if (!allowed) return "bundle name may hold only letters, digits, '_', '-' and '.'";
    }
    return std::nullopt;
}

std::string BundleNames::BundleNameFromUrl(std::string_view url) {
    const std::size_t end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    const std::size_t slash = url.rfind('/');
    if (slash != std::string_view::npos) url = url.substr(slash + 1);
    return std::string(url);
}

std::string BundleNames::Printable(std::string_view name) {
    // Counts input bytes; an escaped byte takes four characters, so the result can reach 323 with
    // the dots.
    constexpr std::size_t maxShown = 80;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < name.size() && i < maxShown; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The backslash is escaped too, so a name containing a literal "\x0a" cannot pass for an
        // escaped newline.
        if (byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\') {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += name[i];
        }
    }
    if (name.size() > maxShown) out += "...";
    return out;
}

}  // namespace engine
