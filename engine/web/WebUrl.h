#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The scheme of an address in lower case ("https", "file"), or "" when it has none.
std::string UrlScheme(const std::string& url);

// The schemes a request may use: https, http for content servers without a certificate, and file
// for the built-in content folder.
bool IsAllowedWebScheme(const std::string& scheme);

// Whether an address read out of a download (a path file, a catalogue) may be used: it keeps the
// scheme of the address it came from, or goes from http up to https. So a content server can never
// send the game to local files: a file address only ever comes from a file address, and only the
// build's own configuration starts with one.
bool KeepsSchemeOf(const std::string& address, const std::string& cameFrom);

// "file:///abs/path" for an absolute path, with the characters an address cannot hold encoded, so
// that the built-in content folder can be used as a content server address.
std::string FileUrlFromPath(const std::filesystem::path& absolutePath);

// The local path of a "file:///..." or "file://localhost/..." address; none for other addresses,
// a malformed escape or a NUL byte, raw or escaped (it would cut the path short for the system).
std::optional<std::filesystem::path> PathFromFileUrl(const std::string& url);

}  // namespace engine
