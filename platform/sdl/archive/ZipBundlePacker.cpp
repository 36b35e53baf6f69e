/*
 * Turns a list of named byte strings, or a folder on disk, into one zip built in memory. A folder
 * is first read into the same kind of list, then both routes share one path: sort, check names and
 * sizes, write the manifest, add it and the assets, read the finished bytes back. The output file
 * is written only after all of that has worked, so a failed pack never reaches it. Failures come
 * back as an empty or false result with the reason in `error`.
 */
#include "platform/sdl/archive/ZipBundlePacker.h"

#include <algorithm>
#include <sys/stat.h>
#include <zip.h>

#include "engine/bundle/BundleFiles.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/bundle/BundleNames.h"

namespace engine {
namespace {

// 2020-01-01 00:00:00 in MS-DOS form: a fixed stamp keeps the output independent of when and
// where it was packed.
constexpr zip_uint16_t packedTime = 0;
// The year since 1980 sits above four bits of month and five bits of day: 40 << 9 is 20480, plus
// 32 for January and 1 for the first day makes 20513.
constexpr zip_uint16_t packedDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

std::string Quoted(std::string_view name) { return "\"" + BundleNames::Printable(name) + "\""; }

// Writes a zip into memory. libzip writes through a source; keeping the source past zip_close
// lets the finished bytes be read back out of it.
class MemoryZip {
public:
    // Ends with both pointers set or both null. A constructor cannot return the failure, so the
    // reason stays in `zipError` until `Ready` turns it into text; call `Ready` before `Add` or
    // `Finish`.
    MemoryZip() {
        zip_error_init(&zipError);
        output = zip_source_buffer_create(nullptr, 0, 0, &zipError);
        if (!output) return;
        // ZIP_TRUNCATE starts a new archive instead of trying to parse the empty buffer as an
        // existing one.
        archive = zip_open_from_source(output, ZIP_TRUNCATE, &zipError);
        if (!archive) {
            // The archive takes over the source only when the open succeeds, so here it still has
            // to be freed.
            zip_source_free(output);
            output = nullptr;
            return;
        }
        // The archive drops its own reference when it closes; this second one belongs to the
        // object and is released in the destructor.
        zip_source_keep(output);
    }
    ~MemoryZip() {
        // Still set only when `Finish` was not reached or failed. Discarding drops the archive
        // without writing it, so an abandoned pack costs no compression.
        if (archive) zip_discard(archive);
        if (output) zip_source_free(output);
        zip_error_fini(&zipError);
    }
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    bool Ready(std::string& error) {
        if (archive) return true;
        error = std::string("cannot start a zip: ") + zip_error_strerror(&zipError);
        return false;
    }

    // `bytes` must stay alive until `Finish`: libzip reads the data only when it writes.
    bool Add(const std::string& name, const std::string& bytes, std::string& error) {
        // The final 0 tells libzip not to free the bytes, which stay the caller's.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!data) {
            error = "cannot add " + Quoted(name) + ": " + zip_strerror(archive);
            return false;
        }
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful zip_file_add takes ownership of `data`; after a failure it is still
            // ours to free.
            zip_source_free(data);
            error = "cannot add " + Quoted(name) + ": " + zip_strerror(archive);
            return false;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // Level 9 is deflate's strongest. The Unix mode goes in the upper 16 bits of the external
        // attributes: a regular file with 0644 is octal 100644, or 0x81A4, stored as 0x81A40000.
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, at, packedTime, packedDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) != 0) {
            error = "cannot set up " + Quoted(name) + ": " + zip_strerror(archive);
            return false;
        }
        return true;
    }

    // Compresses and writes everything in zip_close, then copies the result out of the kept
    // source. Call it once, after the last `Add`.
    std::optional<std::string> Finish(std::string& error) {
        if (zip_close(archive) != 0) {
            error = std::string("cannot write the zip: ") + zip_strerror(archive);
            return std::nullopt;
        }
        // A successful zip_close has freed the archive, so the destructor must not discard it
        // again. After a failed close it is still valid, which is why the error text above can be
        // read from it.
        archive = nullptr;
        std::string bytes;
        if (zip_source_open(output) != 0) {
            error = "cannot read the zip back";
            return std::nullopt;
        }
        // The size is the position at the end of the source; -1 stands for a failed seek. The
        // source is then rewound, and a read shorter than that size counts as a failure.
        bool ok = zip_source_seek(output, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(output) : -1;
        ok = ok && size >= 0 && zip_source_seek(output, 0, SEEK_SET) == 0;
        if (ok) {
            bytes.resize(static_cast<std::size_t>(size));
            ok = zip_source_read(output, bytes.data(), bytes.size()) == size;
        }
        zip_source_close(output);
        if (!ok) {
            error = "cannot read the zip back";
            return std::nullopt;
        }
        return bytes;
    }

private:
    zip_error_t zipError;
    zip_source_t* output = nullptr;
    zip_t* archive = nullptr;
};

// Compares whole path components, so /a/bc is not inside /a/b although the text begins the same. A
// path equal to the folder counts as inside. The weakly canonical form resolves links and dots yet
// accepts an output that does not exist yet.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(folder, error);
    const auto full = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    return std::mismatch(base.begin(), base.end(), full.begin(), full.end()).first == base.end();
}

}  // namespace

std::optional<std::string> ZipBundlePacker::Pack(std::vector<Asset> assets, std::string& error,
                                                  const BundleLimits& limits) {
    if (assets.size() > limits.maxEntries) {
        error = "more than " + std::to_string(limits.maxEntries) + " assets";
        return std::nullopt;
    }
    // Sorting fixes the entry order and also brings repeats together, so comparing with the last
    // accepted name is enough: b, a, b becomes a, b, b and the third is refused.
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.first < b.first; });
    std::vector<std::string> names;
    std::uint64_t total = 0;
    for (const auto& [name, bytes] : assets) {
        if (auto problem = BundleNames::EntryNameProblem(name, limits.maxNameBytes)) {
            error = "bad asset name " + Quoted(name) + ": " + *problem;
            return std::nullopt;
        }
        if (name == BundleNames::manifestName) {
            error = "an asset may not be named " + std::string(BundleNames::manifestName) + "; the packer writes it";
            return std::nullopt;
        }
        if (!names.empty() && names.back() == name) {
            error = "asset " + Quoted(name) + " given twice";
            return std::nullopt;
        }
        if (bytes.size() > limits.maxEntryBytes) {
            error = "asset " + Quoted(name) + " is larger than " + std::to_string(limits.maxEntryBytes) + " bytes";
            return std::nullopt;
        }
        total += bytes.size();
        if (total > limits.maxBundleBytes) {
            error = "assets add up to more than " + std::to_string(limits.maxBundleBytes) + " bytes";
            return std::nullopt;
        }
        names.push_back(name);
    }
    // `names` holds the assets only, so the manifest does not list itself. The string is declared
    // before `zip` because the archive points into it until `Finish`.
    const std::string manifest = BundleManifest::Write(names);
    MemoryZip zip;
    if (!zip.Ready(error) || !zip.Add(std::string(BundleNames::manifestName), manifest, error)) return std::nullopt;
    // Bound by reference on purpose: libzip keeps pointers to these bytes, and a copy made for
    // each turn of the loop would be gone by `Finish`.
    for (const auto& [name, bytes] : assets)
        if (!zip.Add(name, bytes, error)) return std::nullopt;
    return zip.Finish(error);
}

bool ZipBundlePacker::PackFolder(const std::filesystem::path& folder, const std::filesystem::path& output,
                                 std::string& error, const BundleLimits& limits) {
    std::error_code fsError;
    // Looks at the path itself without following it, so a link to a folder is refused as well.
    const auto folderStatus = std::filesystem::symlink_status(folder, fsError);
    if (fsError || !std::filesystem::is_directory(folderStatus)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    if (IsInside(output, folder)) {
        error = "the output " + output.string() + " lies inside the folder being packed";
        return false;
    }
    std::vector<Asset> assets;
    std::uint64_t total = 0;
    // Links to directories are not followed. If the folder cannot be opened, `fsError` is set, the
    // loop is skipped and the check after it reports the reason; a failed increment ends the same
    // way.
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, fsError);
    for (; !fsError && it != std::filesystem::recursive_directory_iterator(); it.increment(fsError)) {
        const std::filesystem::path& path = it->path();
        // For folder `assets`, the file assets/img/a.png gets the name img/a.png on every
        // platform.
        const std::string name = path.lexically_relative(folder).generic_string();
        // Describes the entry and not its target; otherwise a link to a file would pass as a
        // regular file.
        const auto status = it->symlink_status(fsError);
        if (fsError) break;
        if (std::filesystem::is_symlink(status)) {
            error = "links are not packed: " + Quoted(name);
            return false;
        }
        // Folders get no entry of their own, though the iterator still descends into them, so an
        // empty folder leaves no trace in the bundle.
        if (std::filesystem::is_directory(status)) continue;
        if (!std::filesystem::is_regular_file(status)) {
            error = "not a plain file: " + Quoted(name);
            return false;
        }
        if (auto problem = BundleNames::EntryNameProblem(name, limits.maxNameBytes)) {
            error = "cannot pack " + Quoted(name) + ": " + *problem;
            return false;
        }
        auto bytes = BundleFiles::Read(path, limits.maxEntryBytes, error);
        if (!bytes) return false;
        // `Pack` adds the sizes up again, but only once everything is loaded; stopping here keeps
        // an oversized folder from filling memory first.
        total += bytes->size();
        if (total > limits.maxBundleBytes) {
            error = "files add up to more than " + std::to_string(limits.maxBundleBytes) + " bytes";
            return false;
        }
        assets.emplace_back(name, std::move(*bytes));
    }
    if (fsError) {
        error = "cannot list " + folder.string() + ": " + fsError.message();
        return false;
    }
    auto packed = Pack(std::move(assets), error, limits);
    return packed && BundleFiles::WriteAtomically(output, *packed, error);
}

}  // namespace engine
