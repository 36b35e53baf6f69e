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

// "file:///abs/path" for an absolute path, with the characters an address cannot hold encoded, so
// that the built-in content folder can be used as a content server address.
std::string FileUrlFromPath(const std::filesystem::path& absolutePath);

// The local path of a "file:///..." or "file://localhost/..." address; none for other addresses
// or a malformed escape.
std::optional<std::filesystem::path> PathFromFileUrl(const std::string& url);

}  // namespace engine
