/*
 * Hands out content bundles by address and version, from a folder of stored archives when it can
 * and by download otherwise. Request answers at once for a held bundle; else it joins or starts a
 * download, which waits for Poll to see it done and pass it to Finish. Finish stores it through
 * Install and reopens it through OpenHeld, as for a held bundle, or serves it from memory when it
 * cannot be stored. The index decides which stored files count, and LoadIndex and RemoveStrays
 * bring the folder in line with it at start.
 */
#include "engine/bundle/BundleCache.h"

#include <algorithm>
#include <system_error>

#include "engine/bundle/BundleFiles.h"
#include "engine/bundle/BundleNames.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The index lists a few dozen bundles; anything near this is not an index we wrote.
constexpr std::uint64_t maxIndexBytes = 4ull * 1024 * 1024;

// Text for log lines and error messages: "forest" and 3 give "forest v3". File names come from
// BundleIndex::StoredFileName instead.
std::string Key(std::string_view name, int version) { return std::string(name) + " v" + std::to_string(version); }

// Best effort: a file that is absent or cannot be removed is no error to the caller.
void RemoveFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

// Leaves a working cache even when the folder cannot be used. Then storageUsable stays false, the
// index stays empty, and each bundle is downloaded and served from memory.
BundleCache::BundleCache(std::filesystem::path cacheFolder, std::shared_ptr<const BundleArchiveOpener> archiveOpener,
                         BundleDownloader bundleDownloader, BundleLimits bundleLimits)
    : folder(std::move(cacheFolder)),
      opener(std::move(archiveOpener)),
      downloader(std::move(bundleDownloader)),
      limits(bundleLimits) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // symlink_status does not follow links, so a folder path that is itself a link does not pass
    // as a directory. The call also overwrites the result of create_directories, so what counts is
    // the folder's state now.
    const auto status = std::filesystem::symlink_status(folder, error);
    storageUsable = !error && std::filesystem::is_directory(status) && opener != nullptr;
    if (storageUsable)
        LoadIndex();
    else
        Log::Error("Bundle cache: cannot use the folder " + folder.string() +
                   (error ? ": " + error.message() : std::string()) + "; bundles will be downloaded but not kept");
    ready = true;
}

std::filesystem::path BundleCache::PathOf(std::string_view name, int version) const {
    return folder / BundleIndex::StoredFileName(name, version);
}

// Ends with the index in memory naming just those bundles whose files are present at the recorded
// size. Hashes are left to OpenHeld, so a start does not read every archive in full.
void BundleCache::LoadIndex() {
    const std::filesystem::path indexPath = folder / BundleIndex::fileName;
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(indexPath, missing))) {
        // The index in memory is still empty here, so every stored archive counts as a stray and
        // goes.
        RemoveStrays();
        return;
    }
    std::string error;
    auto text = BundleFiles::Read(indexPath, maxIndexBytes, error);
    std::optional<BundleIndex> parsed;
    if (text) parsed = BundleIndex::Parse(*text, error);
    if (!parsed) {
        // Without a trustworthy index nothing in the folder can be matched to a version, so all of
        // it goes; the bundles are downloaded again when asked for.
        Log::Warning("Bundle cache: damaged index (" + error + "); removing it and every held bundle");
        RemoveFile(indexPath);
        RemoveStrays();
        return;
    }
    index = std::move(*parsed);
    bool changed = false;
    // Walks a copy, because Remove changes the list of records inside the loop.
    for (const BundleIndex::Record& record : std::vector<BundleIndex::Record>(index.Records())) {
        const std::filesystem::path path = PathOf(record.name, record.version);
        std::error_code statError;
        const auto status = std::filesystem::symlink_status(path, statError);
        const bool regular = !statError && std::filesystem::is_regular_file(status);
        const auto size = regular ? std::filesystem::file_size(path, statError) : 0;
        if (!regular || statError || size != record.bytes) {
            Log::Warning("Bundle cache: held " + Key(record.name, record.version) +
                         (regular ? " has the wrong size" : " is missing") + "; dropping it");
            // Once its record is gone, a file of the wrong size is a stray, and RemoveStrays below
            // deletes it.
            index.Remove(record.name);
            changed = true;
        }
    }
    if (changed) SaveIndex();
    RemoveStrays();
}

// A false return leaves the index in memory ahead of the one on disk. Install needs to know this
// before it deletes a replaced bundle.
bool BundleCache::SaveIndex() {
    std::string error;
    if (BundleFiles::WriteAtomically(folder / BundleIndex::fileName, index.Write(), error)) return true;
    Log::Error("Bundle cache: cannot save the index: " + error);
    return false;
}

// Removes what an interrupted write or an older version left: temporaries, and stored bundles the
// index does not name. Anything else in the folder is not ours to judge and is left alone.
void BundleCache::RemoveStrays() {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    // Collected first and deleted after the walk, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> strays;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) break;
        const std::filesystem::path path = entries->path();
        const std::string fileName = path.filename().string();
        std::error_code statError;
        const auto status = std::filesystem::symlink_status(path, statError);
        // Directories are never removed, whatever their name. A link is judged as the link itself,
        // not by what it points to.
        if (statError || std::filesystem::is_directory(status)) continue;
        bool stray = fileName.starts_with(BundleFiles::temporaryPrefix);
        if (!stray && fileName.ends_with(".zip")) {
            stray = true;
            for (const BundleIndex::Record& record : index.Records())
                if (fileName == BundleIndex::StoredFileName(record.name, record.version)) stray = false;
        }
        if (stray) strays.push_back(path);
    }
    for (const auto& path : strays) {
        Log::Info("Bundle cache: removing leftover " + path.filename().string());
        RemoveFile(path);
    }
}

// Drops a held bundle that failed its checks in OpenHeld, so that Request can go on to download it
// afresh. The reason is worded to complete the sentence in the log, as in "held forest v3 is
// missing".
void BundleCache::Forget(const std::string& name, const std::string& why) {
    const BundleIndex::Record* record = index.Find(name);
    if (!record) return;
    Log::Warning("Bundle cache: held " + Key(record->name, record->version) + " " + why +
                 "; removed, to be downloaded again when asked for");
    // Log line and path both read the record, so they come before Remove, which takes it out of
    // the index.
    RemoveFile(PathOf(record->name, record->version));
    index.Remove(name);
    SaveIndex();
}

// Checks run from cheap to costly: size, then the hash of the whole file, then opening it. Verify
// is not repeated, because the recorded hash was taken from the same bytes that Install put
// through it. Each call makes a separate AssetBundle with its own archive, so unloading one leaves
// the others usable.
std::shared_ptr<AssetBundle> BundleCache::OpenHeld(const BundleIndex::Record& record, std::string& error) {
    const std::filesystem::path path = PathOf(record.name, record.version);
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (sizeError || size != record.bytes) {
        error = sizeError ? "is missing" : "has the wrong size";
        return nullptr;
    }
    const auto hash = BundleFiles::HashFile(path, error);
    if (!hash) return nullptr;
    if (*hash != record.hash) {
        error = "does not match its recorded hash";
        return nullptr;
    }
    std::string openError;
    auto archive = opener->OpenFile(path, limits, openError);
    if (!archive) {
        error = "cannot be opened: " + openError;
        return nullptr;
    }
    return std::make_shared<AssetBundle>(record.name, record.version, std::move(archive));
}

// Remembers a bundle for AnyInUse without keeping it alive. Expired entries are cleared on each
// call, so the list does not grow with every bundle ever handed out.
std::shared_ptr<AssetBundle> BundleCache::Track(std::shared_ptr<AssetBundle> bundle) {
    std::erase_if(handedOut, [](const std::weak_ptr<AssetBundle>& held) { return held.expired(); });
    handedOut.push_back(bundle);
    return bundle;
}

// Never returns null: a bad address, a negative version or a download that cannot start gives a
// request that has already failed.
std::shared_ptr<BundleRequest> BundleCache::Request(const std::string& url, int version) {
    const std::string name = BundleNames::BundleNameFromUrl(url);
    auto request = std::make_shared<BundleRequest>(url, name, version);
    if (auto problem = BundleNames::BundleNameProblem(name)) {
        request->Fail("bad bundle address \"" + BundleNames::Printable(url) + "\": " + *problem);
        Log::Warning("Bundle cache: " + request->Error());
        return request;
    }
    if (version < 0) {
        request->Fail("bad version " + std::to_string(version) + " for " + name);
        Log::Warning("Bundle cache: " + request->Error());
        return request;
    }

    if (storageUsable) {
        // A held bundle of another version is no match but is left in place; Install replaces it
        // once the new one is stored.
        if (const BundleIndex::Record* record = index.Find(name); record && record->version == version) {
            std::string error;
            if (auto bundle = OpenHeld(*record, error)) {
                request->Succeed(Track(std::move(bundle)));
                return request;
            }
            // Falls through to the download below, so a damaged file costs the caller time rather
            // than an error.
            Forget(name, error);
        }
    }

    for (Pending& job : pending) {
        // Jobs match by name and version, not by address: a second address that yields the same
        // name shares the first one's download.
        if (job.name == name && job.version == version) {
            job.requests.push_back(request);
            // The shared download may be well under way, so the newcomer takes over its progress
            // at once.
            request->SetProgress(job.download->Progress());
            return request;
        }
    }

    std::shared_ptr<BundleDownload> download;
    // The downloader may be empty or may return null; both end in the failure below.
    if (downloader) download = downloader(url, limits.maxBundleBytes);
    if (!download) {
        request->Fail("cannot start the download of " + Key(name, version) + " from " + BundleNames::Printable(url));
        Log::Warning("Bundle cache: " + request->Error());
        return request;
    }
    // The job holds its requests weakly. A caller who drops one does not stop the download, which
    // is still stored when it finishes.
    pending.push_back(Pending{url, name, version, std::move(download), {request}});
    return request;
}

void BundleCache::Cancel(const std::shared_ptr<BundleRequest>& request) {
    // A finished request keeps its result; cancelling it changes nothing.
    if (!request || request->IsDone()) return;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        auto& waiting = it->requests;
        const auto before = waiting.size();
        std::erase_if(waiting, [&](const std::weak_ptr<BundleRequest>& weak) {
            const auto other = weak.lock();
            return !other || other == request;
        });
        if (waiting.size() == before) continue;
        // The download stops with its last waiter. With two requests on one job, cancelling the
        // first leaves the second waiting as before.
        if (waiting.empty()) {
            Log::Info("Bundle cache: the download of " + Key(it->name, it->version) + " is cancelled");
            it->download->Cancel();
            // This invalidates the iterator, so the loop has to be left right after.
            pending.erase(it);
        }
        break;
    }
    request->Fail("cancelled");
}

// Has to be called regularly: requests waiting on a download get progress and results from here
// alone.
void BundleCache::Poll() {
    // Finishing a job may not add jobs, but it is taken out first all the same so the list is never
    // walked while it changes.
    std::vector<Pending> finished;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->download->IsDone()) {
            finished.push_back(std::move(*it));
            it = pending.erase(it);
            continue;
        }
        const float progress = it->download->Progress();
        for (const auto& weak : it->requests)
            if (auto request = weak.lock()) request->SetProgress(progress);
        ++it;
    }
    for (Pending& job : finished) Finish(job);
}

// Settles a job in one of three ways: all waiters fail, each gets a bundle opened from the stored
// file, or each gets one from memory. It runs with no waiters too, and then just stores the
// bundle.
void BundleCache::Finish(Pending& job) {
    std::vector<std::shared_ptr<BundleRequest>> waiting;
    for (const auto& weak : job.requests)
        if (auto request = weak.lock()) waiting.push_back(std::move(request));

    auto failAll = [&](const std::string& reason) {
        Log::Warning("Bundle cache: " + reason);
        for (const auto& request : waiting) request->Fail(reason);
    };

    if (job.download->IsError()) {
        const std::string error = job.download->Error();
        failAll("download of " + Key(job.name, job.version) + " failed: " + (error.empty() ? "unknown error" : error));
        return;
    }
    std::string bytes = job.download->TakeBody();
    // The downloader was given the same limit; checking here keeps the rule whatever it delivered.
    if (bytes.size() > limits.maxBundleBytes) {
        failAll("downloaded " + Key(job.name, job.version) + " is larger than " + std::to_string(limits.maxBundleBytes) +
                " bytes");
        return;
    }

    std::string error;
    // Without usable storage Install is skipped and error stays empty, which leads to the
    // in-memory path below.
    if (storageUsable && Install(job.name, job.version, bytes, error)) {
        // The pointer stays good through the loop, as neither OpenHeld nor Track touches the
        // index.
        const BundleIndex::Record* record = index.Find(job.name);
        for (const auto& request : waiting) {
            std::string openError;
            auto bundle = record ? OpenHeld(*record, openError) : nullptr;
            if (!bundle) {
                request->Fail("stored " + Key(job.name, job.version) + " cannot be opened: " + openError);
                Log::Error("Bundle cache: " + request->Error());
                continue;
            }
            request->Succeed(Track(std::move(bundle)));
        }
        return;
    }
    if (!error.empty()) {
        // Refused by the checks: nothing was stored and nothing is handed out.
        failAll(error);
        return;
    }

    // The archive is sound but cannot be kept (no usable folder, a full disk): it still serves
    // this run from memory.
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        std::string openError;
        // Each waiter's archive needs its own bytes, so the last one takes the buffer and the
        // others get copies: three waiters cost two copies.
        auto archive = opener ? opener->OpenBytes(i + 1 == waiting.size() ? std::move(bytes) : bytes, limits, openError)
                              : nullptr;
        // Verify is needed here, since Install may have been skipped or may have stopped before
        // its own check.
        if (!archive || !archive->Verify(openError)) {
            waiting[i]->Fail("downloaded " + Key(job.name, job.version) + " is not a valid bundle: " + openError);
            Log::Warning("Bundle cache: " + waiting[i]->Error());
            continue;
        }
        waiting[i]->Succeed(Track(std::make_shared<AssetBundle>(job.name, job.version, std::move(archive))));
    }
}

// Sets `error` only when the bundle itself was refused; a false return with an empty `error`
// means the bundle is fine but could not be stored.
bool BundleCache::Install(const std::string& name, int version, const std::string& bytes, std::string& error) {
    const std::filesystem::path target = PathOf(name, version);
    // Written and checked under a temporary name, so the final name never holds an archive that
    // has not passed Verify.
    const std::filesystem::path temporary = BundleFiles::TemporaryFor(target);
    std::string writeError;
    if (!BundleFiles::WriteDurably(temporary, bytes, writeError)) {
        Log::Error("Bundle cache: cannot store " + Key(name, version) + ": " + writeError);
        return false;
    }
    {
        // The enclosing block ends the archive's life before Commit is given the temporary file.
        std::string openError;
        auto archive = opener->OpenFile(temporary, limits, openError);
        if (!archive || !archive->Verify(openError)) {
            RemoveFile(temporary);
            error = "downloaded " + Key(name, version) + " is not a valid bundle: " + openError;
            return false;
        }
    }
    if (!BundleFiles::Commit(temporary, target, writeError)) {
        Log::Error("Bundle cache: cannot store " + Key(name, version) + ": " + writeError);
        return false;
    }

    std::optional<BundleIndex::Record> replaced;
    // Copied, because Put below changes the index. The same version is left out: its path is the
    // target just written, and deleting it would remove the new bundle.
    if (const BundleIndex::Record* old = index.Find(name); old && old->version != version) replaced = *old;
    // Size and hash come from the bytes in memory, so OpenHeld later notices if the file on disk
    // differs from what was downloaded.
    index.Put(BundleIndex::Record{name, version, bytes.size(), BundleFiles::Hash(bytes)});
    const bool saved = SaveIndex();
    if (!saved) {
        // The previous index still stands on disk; the new file is a stray to it and goes at the
        // next start. This run keeps serving it from the record in memory.
        Log::Warning("Bundle cache: " + Key(name, version) + " is held for this run only");
    }
    // Only once the saved index no longer names it: a crash or a failed save before this line
    // leaves a stray, never an index pointing at a missing file.
    if (replaced && !saved) {
        Log::Info("Bundle cache: " + Key(replaced->name, replaced->version) + " stays, as the saved index still names it");
    } else if (replaced) {
        Log::Info("Bundle cache: " + Key(name, version) + " replaces " + Key(replaced->name, replaced->version));
        RemoveFile(PathOf(replaced->name, replaced->version));
    }
    Log::Info("Bundle cache: stored " + Key(name, version));
    return true;
}

// A quick answer from the record and the file's size, without hashing. A true here can still end
// in a download, if OpenHeld finds the contents changed.
bool BundleCache::IsCached(std::string_view name, int version) const {
    if (!storageUsable) return false;
    const BundleIndex::Record* record = index.Find(name);
    if (!record || record->version != version) return false;
    std::error_code error;
    return std::filesystem::file_size(PathOf(record->name, record->version), error) == record->bytes && !error;
}

// A bundle counts while someone holds it and has not unloaded it; one that was simply dropped no
// longer does.
bool BundleCache::AnyInUse() const {
    return std::any_of(handedOut.begin(), handedOut.end(), [](const std::weak_ptr<AssetBundle>& held) {
        const auto bundle = held.lock();
        return bundle && bundle->InUse();
    });
}

// False means just that a bundle is in use. Running downloads are left alone and are stored when
// they finish.
bool BundleCache::ClearCache() {
    if (AnyInUse()) {
        Log::Warning("Bundle cache: not cleared, a bundle is in use");
        return false;
    }
    handedOut.clear();
    if (!storageUsable) return true;
    // The paths come from the records, so the files go before the index is cleared. If the save
    // below fails, the old index names missing files, and LoadIndex drops those records at the
    // next start.
    for (const BundleIndex::Record& record : index.Records()) RemoveFile(PathOf(record.name, record.version));
    index.Clear();
    SaveIndex();
    RemoveStrays();
    Log::Info("Bundle cache: cleared");
    return true;
}

}  // namespace engine
