#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A file's bytes in one read: its size first, then all of it, rather than a byte at a time into
// a buffer that keeps growing. None when it cannot be opened or read whole.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
std::optional<std::string> ReadWholeFileText(const std::filesystem::path& path);

}  // namespace engine
