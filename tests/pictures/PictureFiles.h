// Where the content tests find a location's picture files, and reading them whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace picture_files {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Locations 1 to 3 are built in; the others are the sources of the downloadable bundles.
inline std::filesystem::path PictureFolder(int location) {
    const std::filesystem::path root = SEEKSCAPE_SOURCE_DIR;
    const std::string name = "Level" + std::to_string(location);
    return location <= 3 ? root / "assets" / name : root / "content" / "bundles" / name;
}

}  // namespace picture_files
