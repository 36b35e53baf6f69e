#pragma once

// Helpers for the bundle tests: temporary folders, a log recorder, and zips built by hand, so that
// the hostile archives are exactly as hostile as each test means them to be.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace bundletest {

// A fresh folder removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "seekscape-bundle-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `root`, as relative generic names, sorted.
inline std::vector<std::string> ListFiles(const std::filesystem::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Records log lines for the test's duration. An error-level line the test did not announce with
// AllowErrors fails the test, as an unexpected error should.
class LogRecorder {
public:
    LogRecorder() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            lines.emplace_back(level, std::string(message));
        });
    }
    ~LogRecorder() {
        engine::Log::SetSink(std::move(previous));
        if (!errorsAllowed)
            for (const auto& [level, text] : lines)
                if (level == engine::LogLevel::Error) ADD_FAILURE() << "unexpected error logged: " << text;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void AllowErrors() { errorsAllowed = true; }
    bool Has(engine::LogLevel level, std::string_view part) const {
        for (const auto& [lineLevel, text] : lines)
            if (lineLevel == level && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::size_t Count(engine::LogLevel level) const {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [level](const auto& line) { return line.first == level; }));
    }
    std::string All() const {
        std::string all;
        for (const auto& [level, text] : lines) all += std::string(engine::LogLevelName(level)) + ": " + text + "\n";
        return all;
    }

private:
    engine::Log::Sink previous;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    bool errorsAllowed = false;
};

struct RawEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // stored rather than deflated
};

// A zip built with libzip with no checks of ours in the way: any name, any order, no manifest
// unless one is given as an entry.
inline std::string MakeZip(const std::vector<RawEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = output ? zip_open_from_source(output, ZIP_TRUNCATE, &error) : nullptr;
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) return {};
    zip_source_keep(output);
    for (const RawEntry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_RAW);
        EXPECT_GE(index, 0) << "libzip refused " << entry.name << ": " << zip_strerror(archive);
        if (index < 0) {
            zip_source_free(data);
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes;
    EXPECT_EQ(zip_source_open(output), 0);
    zip_source_seek(output, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(output);
    zip_source_seek(output, 0, SEEK_SET);
    bytes.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(zip_source_read(output, bytes.data(), bytes.size()), size);
    zip_source_close(output);
    zip_source_free(output);
    return bytes;
}

// A manifest listing `names`, as the packer writes it.
inline std::string ManifestOf(const std::vector<std::string>& names) {
    std::string text = "{\"format\": 1, \"assets\": [";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
    return text + "]}";
}

inline std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}
inline std::uint16_t Read16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
inline void Write32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Rewrites the uncompressed size that the central directory and the local header announce for
// `name`, leaving the data alone: a liar, or a bomb in disguise.
inline void PatchAnnouncedSize(std::string& zip, std::string_view name, std::uint32_t size) {
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    const std::uint16_t count = Read16(zip, end + 10);
    std::size_t at = Read32(zip, end + 16);
    bool patched = false;
    for (std::uint16_t i = 0; i < count; ++i) {
        ASSERT_EQ(Read32(zip, at), 0x02014b50u);
        const std::uint16_t nameLength = Read16(zip, at + 28);
        const std::size_t next = at + 46 + nameLength + Read16(zip, at + 30) + Read16(zip, at + 32);
        if (std::string_view(zip).substr(at + 46, nameLength) == name) {
            Write32(zip, at + 24, size);
            const std::size_t local = Read32(zip, at + 42);
            ASSERT_EQ(Read32(zip, local), 0x04034b50u);
            Write32(zip, local + 22, size);
            patched = true;
        }
        at = next;
    }
    ASSERT_TRUE(patched) << "no entry " << name;
}

// Replaces every occurrence of `from` with `to` (same length) in the raw bytes: how two entries
// are made to carry one name, which libzip itself would never write.
inline void ReplaceBytes(std::string& zip, std::string_view from, std::string_view to) {
    ASSERT_EQ(from.size(), to.size());
    bool found = false;
    for (std::size_t at = zip.find(from); at != std::string::npos; at = zip.find(from, at + to.size())) {
        zip.replace(at, from.size(), to);
        found = true;
    }
    ASSERT_TRUE(found);
}

}  // namespace bundletest
