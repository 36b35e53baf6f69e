/*
 * Reads a whole file into a string or byte vector through one template; an empty file gives an
 * empty container, not nullopt.
 */
#include "engine/core/WholeFile.h"

#include <fstream>

namespace engine {
namespace {

template <class Bytes>
std::optional<Bytes> Read(const std::filesystem::path& path) {
    // Opened at the end so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Bytes bytes(static_cast<size_t>(size), 0);
    in.seekg(0);
    // A file that shrank since tellg fails here instead of returning partial bytes.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    return Read<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> ReadWholeFileText(const std::filesystem::path& path) { return Read<std::string>(path); }

}  // namespace engine
