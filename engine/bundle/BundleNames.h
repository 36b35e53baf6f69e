#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The rules for the names found in and around a bundle. Entry names are only ever looked up, never
// joined to a folder, but an archive whose names could escape a folder is hostile and refused
// whole, so nothing downstream ever has to think about them.
class BundleNames {
public:
    // The file name of a bundle's manifest inside the archive.
    static constexpr std::string_view manifestName = "manifest.json";

    // Returns why `name` is not an acceptable entry name, or none when it is: relative, '/' as the
    // only separator, no empty, "." or ".." segment, no backslash, no control character (NUL
    // included), at most `maxBytes` bytes.
    static std::optional<std::string> EntryNameProblem(std::string_view name, std::size_t maxBytes);

    // Returns why `name` cannot name a bundle in the cache, or none when it can. Bundle names become
    // file names in the cache folder, so they are held to a small character set.
    static std::optional<std::string> BundleNameProblem(std::string_view name);

    // The bundle name of an address: its last path segment without query or fragment
    // ("https://host/a/Level5?x=1" -> "Level5", "Level5" -> "Level5"). Empty when there is none.
    static std::string BundleNameFromUrl(std::string_view url);

    // `name` made safe for a log line: control bytes and quotes escaped, cut after 80 bytes, since
    // the names in a hostile archive are chosen by whoever made it.
    static std::string Printable(std::string_view name);
};

}  // namespace engine
