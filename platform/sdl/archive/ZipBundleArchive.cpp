/*
 * Opens a zip bundle read-only, from a file or from memory, and hands it out only after its whole
 * directory has been checked against the limits and its manifest. Both open functions end in
 * CheckDirectory, which fills the table of listed entries that Contains, ReadEntry and Verify then
 * work from. Contents are unpacked by Read, which holds each entry to the size its directory
 * record announces. Failures are reported as text, with a null, empty or false result.
 */
#include "platform/sdl/archive/ZipBundleArchive.h"

#include <algorithm>
#include <zip.h>

#include "engine/bundle/BundleManifest.h"
#include "engine/bundle/BundleNames.h"

namespace engine {
namespace {

std::string ZipErrorText(int code) {
    // libzip finds repeated names itself while reading the directory; its own text for that
    // ("File already exists") would only puzzle whoever reads the log.
    if (code == ZIP_ER_EXISTS) return "two entries share one name";
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string before the error is finished, because libzip's text may belong to the
    // error object.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string Quoted(std::string_view name) { return "\"" + BundleNames::Printable(name) + "\""; }

}  // namespace

ZipBundleArchive::ZipBundleArchive(const BundleLimits& bundleLimits) : limits(bundleLimits) {}

// This body runs before the members are destroyed, so `bytes` still exists while an archive that
// reads from it is discarded.
ZipBundleArchive::~ZipBundleArchive() {
    // Read only: discard, never close, so libzip never tries to write anything back.
    if (archive) zip_discard(archive);
}

std::unique_ptr<ZipBundleArchive> ZipBundleArchive::OpenFile(const std::filesystem::path& path,
                                                             const BundleLimits& limits, std::string& error) {
    std::error_code statError;
    const auto status = std::filesystem::status(path, statError);
    if (statError || !std::filesystem::is_regular_file(status)) {
        error = "not a bundle: " + path.string() + " is not a readable file";
        return nullptr;
    }
    // file_size runs before statError is read. On failure it returns the largest value, not 0, so
    // the second test is what catches a file that vanished since the status call.
    if (std::filesystem::file_size(path, statError) == 0 || statError) {
        error = "not a bundle: " + path.string() + " is empty";
        return nullptr;
    }
    std::unique_ptr<ZipBundleArchive> opened(new ZipBundleArchive(limits));
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the directory with the entries' own headers and refuse
    // the archive if they disagree.
    opened->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!opened->archive) {
        error = "not a bundle: " + path.string() + ": " + ZipErrorText(code);
        return nullptr;
    }
    // On failure the unique_ptr destroys the half-opened object, which also discards the archive.
    if (!opened->CheckDirectory(error)) return nullptr;
    return opened;
}

std::unique_ptr<ZipBundleArchive> ZipBundleArchive::OpenBytes(std::string data, const BundleLimits& limits,
                                                              std::string& error) {
    if (data.empty()) {
        error = "not a bundle: no bytes";
        return nullptr;
    }
    std::unique_ptr<ZipBundleArchive> opened(new ZipBundleArchive(limits));
    // The data must reach its final place before the source is created, because the source keeps a
    // pointer into it.
    opened->bytes = std::move(data);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It is not copied either, so `bytes` must stay
    // unchanged for as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(opened->bytes.data(), opened->bytes.size(), 0, &zipError);
    if (source) {
        opened->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        if (!opened->archive) zip_source_free(source);
    }
    if (!opened->archive) {
        error = "not a bundle: " + ZipErrorText(zip_error_code_zip(&zipError));
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    if (!opened->CheckDirectory(error)) return nullptr;
    return opened;
}

// Goes from cheap to costly: the directory records are checked first, then the manifest is
// unpacked, then the two are compared. Other entries are not unpacked here; Verify does that.
bool ZipBundleArchive::CheckDirectory(std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        error = "not a bundle: cannot count its entries";
        return false;
    }
    // The manifest is the one entry not counted against the asset limit.
    if (static_cast<std::uint64_t>(count) > limits.maxEntries + 1) {
        // With maxEntries 100, a count of 101 passes and 102 is refused.
        error = "bundle has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries);
        return false;
    }
    std::map<std::string, Entry, std::less<>> all;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // ZIP_FL_ENC_RAW gives the names as stored, without character conversion, so the checks
        // below see the archive's own bytes. The valid bits are required because a field without
        // its bit holds no usable value.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD)) !=
                (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD) ||
            stat.name == nullptr) {
            error = "bundle entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive);
            return false;
        }
        const std::string name = stat.name;
        if (!name.empty() && name.back() == '/') {
            error = "bundle holds a folder entry " + Quoted(name);
            return false;
        }
        if (auto problem = BundleNames::EntryNameProblem(name, limits.maxNameBytes)) {
            error = "bundle holds a bad entry name " + Quoted(name) + ": " + *problem;
            return false;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            error = "bundle entry " + Quoted(name) + " is encrypted";
            return false;
        }
        if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
            error = "bundle entry " + Quoted(name) + " uses an unsupported compression";
            return false;
        }
        if (stat.size > limits.maxEntryBytes) {
            error = "bundle entry " + Quoted(name) + " announces " + std::to_string(stat.size) + " bytes, over the cap of " +
                    std::to_string(limits.maxEntryBytes);
            return false;
        }
        // The manifest counts here too. With a cap of 100, sizes 60, 30 and 20 give 60, 90 and
        // 110, so the third entry is refused.
        total += stat.size;
        if (total > limits.maxBundleBytes) {
            error = "bundle announces more than " + std::to_string(limits.maxBundleBytes) + " bytes in all";
            return false;
        }
        // The index is kept so that Read can open the entry without another search by name.
        if (!all.emplace(name, Entry{static_cast<std::uint64_t>(i), stat.size}).second) {
            error = "two entries share the name " + Quoted(name);
            return false;
        }
    }

    const auto manifest = all.find(BundleNames::manifestName);
    if (manifest == all.end()) {
        error = "bundle has no " + std::string(BundleNames::manifestName);
        return false;
    }
    // Must come before Read, which reserves the announced size in memory.
    if (manifest->second.size > limits.maxManifestBytes) {
        error = "bundle manifest is larger than " + std::to_string(limits.maxManifestBytes) + " bytes";
        return false;
    }
    std::string text;
    if (!Read(manifest->first, manifest->second, &text, error)) return false;
    auto listed = BundleManifest::Parse(text, limits, error);
    if (!listed) {
        // The right side is built from the parser's text before the assignment replaces it.
        error = "bundle manifest refused: " + error;
        return false;
    }
    // This loop and the next make manifest and archive match both ways. If the manifest lists a
    // and b, a bundle without b fails here, and one that also holds c fails in the next loop.
    for (const std::string& name : *listed) {
        const auto found = all.find(name);
        if (found == all.end()) {
            error = "bundle manifest lists " + Quoted(name) + ", which the bundle does not hold";
            return false;
        }
        entries.emplace(name, found->second);
    }
    for (const auto& [name, entry] : all) {
        if (name != BundleNames::manifestName && !entries.contains(name)) {
            error = "bundle holds " + Quoted(name) + ", which its manifest does not list";
            return false;
        }
    }
    // Moved last, so the names are set only once every check has passed.
    names = std::move(*listed);
    return true;
}

bool ZipBundleArchive::Contains(std::string_view name) const { return entries.find(name) != entries.end(); }

// Unpacks one entry in pieces of at most 64 KiB. With a null `out` the data is checked and
// dropped, which lets Verify run without holding whole entries in memory.
bool ZipBundleArchive::Read(const std::string& name, const Entry& entry, std::string* out, std::string& error) {
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    if (!file) {
        error = "bundle entry " + Quoted(name) + " cannot be opened: " + zip_strerror(archive);
        return false;
    }
    if (out) {
        out->clear();
        out->reserve(entry.size);
    }
    char buffer[64 * 1024];
    // At the top of each round this is at most entry.size, since going over leaves the loop, so
    // the subtraction below cannot wrap.
    std::uint64_t total = 0;
    bool ok = true;
    while (true) {
        // One byte past the announced size is enough to catch a lie.
        const std::uint64_t wanted = std::min<std::uint64_t>(sizeof buffer, entry.size - total + 1);
        // For a size of 70000 the first request is for 65536 bytes and, if all arrive, the next is
        // for 4465, one more than the 4464 left. An empty entry asks for 1 byte and must get 0.
        const zip_int64_t got = zip_fread(file, buffer, wanted);
        if (got < 0) {
            error = "bundle entry " + Quoted(name) + " is damaged: " + zip_file_strerror(file);
            ok = false;
            break;
        }
        // Reading on until 0 matters even when all the bytes have arrived: libzip compares the
        // checksum at the end of the data and reports a mismatch as a read error.
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        if (total > entry.size) {
            error = "bundle entry " + Quoted(name) + " holds more than the " + std::to_string(entry.size) +
                    " bytes it announces";
            ok = false;
            break;
        }
        if (out) out->append(buffer, static_cast<std::size_t>(got));
    }
    // Data that ends early is not a read error by itself, so the length is compared here.
    if (ok && total < entry.size) {
        error = "bundle entry " + Quoted(name) + " holds " + std::to_string(total) + " of the " +
                std::to_string(entry.size) + " bytes it announces";
        ok = false;
    }
    // Closed only after the loop, because the error text above is taken from the open file.
    zip_fclose(file);
    // A caller gets the whole entry or an empty string, not a damaged part.
    if (!ok && out) out->clear();
    return ok;
}

// Finds only names the manifest lists. `error` may be null, and is written only on failure.
std::optional<std::string> ZipBundleArchive::ReadEntry(std::string_view name, std::string* error) {
    const auto found = entries.find(name);
    std::string reason;
    if (found == entries.end()) {
        reason = "bundle does not list " + Quoted(name);
    } else {
        std::string data;
        if (Read(found->first, found->second, &data, reason)) return data;
    }
    if (error) *error = reason;
    return std::nullopt;
}

// Unpacks every listed entry in full, so the cost grows with the bundle's size. It stops at the
// first bad entry, and `error` describes that one.
bool ZipBundleArchive::Verify(std::string& error) {
    for (const auto& [name, entry] : entries)
        if (!Read(name, entry, nullptr, error)) return false;
    return true;
}

}  // namespace engine
