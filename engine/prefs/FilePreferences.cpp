/*
 * Turns the preference table into one checksummed text file and back, and moves that file between
 * its main, backup and temporary names. Reading goes through ReadFile and Decode, which give
 * either a complete map or a reason; Load picks the main file or the backup from these results.
 * Writing goes through Encode, then a fixed run of renames in Save. Encode and Decode share the
 * header layout and the entry type names, so they must change together. Load leaves its verdict in
 * mainIsGood, from which Save decides whether the main file may become the backup.
 */
#include "engine/prefs/FilePreferences.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kMagic = "SEEKSCAPE-PREFS";
constexpr unsigned kVersion = 1;
// Far above any real preferences file; a bigger one is garbage and is not read into memory.
constexpr std::size_t kMaxFileSize = 16u << 20;

// Entry i is what eight single-bit steps of the reflected CRC-32 make of byte i, so that Crc32 can
// take a byte per lookup. For i = 128 seven shifts leave 1, and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The register starts with all bits set and is inverted at the end; empty data gives 0. Changing
// either step makes files already saved fail the checksum in Decode.
std::uint32_t Crc32(std::string_view data) {
    static constexpr auto table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string ErrnoText() { return std::strerror(errno); }

std::string Quote(const fs::path& path) { return "\"" + path.string() + "\""; }

// Appends to the whole name instead of replacing the extension: "prefs.json" with ".bak" gives
// "prefs.json.bak".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// A double holds every float exactly, so a finite value comes back from DecodeFloat unchanged.
Json EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);
}

std::optional<float> DecodeFloat(const Json& json) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!json.is_number()) return std::nullopt;
    double value = json.get<double>();
    // Converting a double beyond the float range is undefined, so 1e39 is refused here and makes
    // its entry bad.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::int32_t> DecodeInt(const Json& json) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The parser stores a number without a minus sign as unsigned, and is_number_integer is true
    // for that as well. Testing unsigned first keeps 18446744073709551615 from becoming -1 as an
    // int64_t and passing the range check below.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(highest)) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (value < lowest || value > highest) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

std::string Encode(const PreferenceValues::Map& entries) {
    Json body = Json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            body[key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value))
            body[key] = {{"float", EncodeFloat(*f)}};
        else
            body[key] = {{"text", std::get<std::string>(value)}};
    }
    // The body must be final before the header is made, since the header carries its length and
    // checksum.
    std::string text = body.dump(2, ' ', false, Json::error_handler_t::replace);
    // The longest line is 15 characters of magic, 1 of version, 20 digits of size, 8 of checksum,
    // three spaces and the newline: 48, plus the closing zero. A longer header must still fit here
    // and within the 80 that Decode accepts.
    char header[64];
    std::snprintf(header, sizeof header, "%.*s %u %zu %08x\n", static_cast<int>(kMagic.size()), kMagic.data(),
                  kVersion, text.size(), static_cast<unsigned>(Crc32(text)));
    return header + text;
}

struct Decoded {
    PreferenceValues::Map entries;
    std::string problem;  // empty when the file is good
};

// Succeeds only when the number fills the whole text and fits T: "12x", "" and an overflowing
// value all fail.
template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Stops at the first failed check and then returns no entries, so a caller never gets part of a
// file.
Decoded Decode(std::string_view bytes) {
    if (bytes.empty()) return {{}, "the file is empty"};
    auto newline = bytes.find('\n');
    if (newline == std::string_view::npos || newline > 80) return {{}, "no header line"};
    std::string_view header = bytes.substr(0, newline);
    std::string_view body = bytes.substr(newline + 1);

    // Splits at single spaces. Two spaces in a row give an empty field, which the checks below
    // refuse, and text after a fourth space stays in header and is refused too.
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    while (!header.empty() && count < fields.size()) {
        auto space = header.find(' ');
        fields[count++] = header.substr(0, space);
        header = space == std::string_view::npos ? std::string_view() : header.substr(space + 1);
    }
    unsigned version = 0;
    std::size_t length = 0;
    std::uint32_t crc = 0;
    if (count != 4 || !header.empty() || fields[0] != kMagic || !ParseNumber(fields[1], version) ||
        !ParseNumber(fields[2], length) || fields[3].size() != 8 || !ParseNumber(fields[3], crc, 16))
        return {{}, "no header line"};
    // Comes before the length and checksum tests, so that another version is reported as such and
    // not as damage.
    if (version != kVersion) return {{}, "unknown format version " + std::to_string(version)};
    if (body.size() < length)
        return {{}, "truncated: " + std::to_string(body.size()) + " of " + std::to_string(length) + " bytes"};
    if (body.size() > length) return {{}, std::to_string(body.size() - length) + " bytes after the end"};
    if (Crc32(body) != crc) return {{}, "checksum mismatch"};

    // With exceptions off, a syntax error gives a discarded value, which is not an object either,
    // so one check covers both.
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return {{}, "the body is not a JSON object"};
    Decoded decoded;
    for (const auto& [key, entry] : json.items()) {
        std::optional<PreferenceValues::Value> value;
        if (entry.is_object() && entry.size() == 1) {
            const std::string& type = entry.begin().key();
            const Json& content = entry.begin().value();
            if (type == "int")
                value = DecodeInt(content);
            else if (type == "float")
                value = DecodeFloat(content);
            else if (type == "text" && content.is_string())
                value = content.get<std::string>();
        }
        // One unknown type or value out of range rejects the whole file; Load then turns to the
        // backup instead of going on with some keys lost.
        if (!value) return {{}, "bad entry \"" + key + "\""};
        decoded.entries.emplace(key, std::move(*value));
    }
    return decoded;
}

// Missing is kept apart from Damaged because there is nothing to move aside, and two missing files
// mean a first run. A file that exists but cannot be read counts as Damaged.
enum class FileState { Missing, Good, Damaged };

struct ReadResult {
    FileState state = FileState::Missing;
    PreferenceValues::Map entries;
    std::string problem;
};

ReadResult ReadFile(const fs::path& path) {
    std::error_code error;
    auto status = fs::status(path, error);
    // Tested before error, because an absent file may set error as well and would then pass for a
    // damaged one.
    if (status.type() == fs::file_type::not_found) return {};
    if (error) return {FileState::Damaged, {}, "unreadable: " + error.message()};
    std::string why;
    const std::optional<std::string> content = AtomicFile::Read(path, &why, kMaxFileSize);
    if (!content) return {FileState::Damaged, {}, why};
    Decoded decoded = Decode(*content);
    if (!decoded.problem.empty()) return {FileState::Damaged, {}, decoded.problem};
    return {FileState::Good, std::move(decoded.entries), {}};
}

}  // namespace

FilePreferences::FilePreferences(fs::path file) : FilePreferences(std::move(file), FileOps{}) {}

// The other two paths are built from mainPath, since file has already been moved from; mainPath
// must stay declared before them.
FilePreferences::FilePreferences(fs::path file, FileOps fileOps)
    : mainPath(std::move(file)),
      backupPath(WithSuffix(mainPath, ".bak")),
      tempPath(WithSuffix(mainPath, ".tmp")),
      ops(std::move(fileOps)) {
    std::error_code error;
    if (mainPath.has_parent_path()) fs::create_directories(mainPath.parent_path(), error);
    if (error)
        Log::Error("Preferences: could not create the folder of " + Quote(mainPath) + ": " + error.message());
    Load();
}

void FilePreferences::Load() {
    std::error_code error;
    if (fs::remove(tempPath, error))
        Log::Info("Preferences: removed " + Quote(tempPath) + ", left by a save that did not finish");

    ReadResult main = ReadFile(mainPath);
    if (main.state == FileState::Good) {
        values.Replace(std::move(main.entries));
        mainIsGood = true;
        return;
    }
    // KeepAside runs while this text is put together, and only for a damaged file. Without that
    // move the next Save would put the new file over the damaged one.
    std::string story = main.state == FileState::Missing
                            ? Quote(mainPath) + " is missing"
                            : Quote(mainPath) + " is damaged (" + main.problem + "), " + KeepAside(mainPath);

    ReadResult backup = ReadFile(backupPath);
    if (backup.state == FileState::Good) {
        // mainIsGood stays false here, so the next Save writes a new main file and leaves this
        // backup alone; the save after that rotates again.
        values.Replace(std::move(backup.entries));
        Log::Warning("Preferences: " + story + "; using the backup " + Quote(backupPath));
        return;
    }
    if (main.state == FileState::Missing && backup.state == FileState::Missing) return;  // first run
    story += backup.state == FileState::Missing
                 ? "; there is no backup"
                 : "; the backup is damaged too (" + backup.problem + "), " + KeepAside(backupPath);
    Log::Error("Preferences: " + story + "; starting with empty preferences");
}

std::string FilePreferences::KeepAside(const fs::path& file) {
    std::error_code error;
    // Takes the first free number: with ".damaged-1" and ".damaged-2" present the file becomes
    // ".damaged-3". A name that cannot be checked counts as taken, so that an earlier kept file is
    // not replaced.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (fs::exists(aside, error) || error) continue;
        if (ops.rename(file, aside)) return "kept as " + Quote(aside);
        return "could not be moved aside: " + ErrnoText();
    }
    return "could not be moved aside: no free name";
}

bool FilePreferences::Save() {
    std::string bytes;
    try {
        bytes = Encode(values.Entries());
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences: could not encode the values: ") + e.what());
        return false;
    }

    std::string error;
    // Neither the main file nor the backup has been touched until this succeeds, so a failure here
    // leaves both as they were.
    if (!AtomicFile::WriteTemporary(tempPath, bytes, ops, &error)) {
        Log::Error("Preferences: " + error);
        return false;
    }
    bool rotated = false;
    std::error_code ec;
    // The file can be gone although mainIsGood is true, for instance when moving it back failed in
    // an earlier Save. Rotation is then skipped and the backup stays.
    if (mainIsGood && fs::exists(mainPath, ec)) {
        if (!ops.rename(mainPath, backupPath)) {
            Log::Error("Preferences: could not move " + Quote(mainPath) + " to " + Quote(backupPath) + ": " +
                       ErrnoText());
            fs::remove(tempPath, ec);
            return false;
        }
        rotated = true;
    }
    if (!AtomicFile::Replace(tempPath, mainPath, ops, &error)) {
        // Put the last good file back where Load looks first.
        if (rotated) ops.rename(backupPath, mainPath);
        Log::Error("Preferences: " + error);
        return false;
    }
    // Set before the folder is synced: the new file is complete and in place even if that last
    // step fails, so a later Save may rotate it.
    mainIsGood = true;
    if (AtomicFile::SyncFolder(mainPath, ops, &error)) return true;
    Log::Error("Preferences: saved " + Quote(mainPath) + " but " + error);
    return false;
}

}  // namespace engine
