#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleArchiveOpener.h"
#include "engine/bundle/BundleDownload.h"
#include "engine/bundle/BundleIndex.h"
#include "engine/bundle/BundleLimits.h"
#include "engine/bundle/BundleRequest.h"

namespace engine {

// The versioned bundle cache: a folder of its own (under the user's cache folder) holding one
// version of each bundle by name, and an index of them. A bundle is keyed by its name, the last
// segment of its address ("https://host/bundles/Level5" -> "Level5"), and an integer version, so a
// held bundle loads with no network at all, whatever the address's base.
//
// A download is checked in full before it is stored (the archive opened and every entry read
// through the caps), written beside its final name, flushed and renamed, and only then recorded;
// the index is replaced the same way. What a crash or a damaged disk leaves behind is found at the
// next start or the next request, logged, removed, and downloaded again.
//
// Main thread only: `Request` and `Poll` are the only calls that change requests.
class BundleCache {
public:
    BundleCache(std::filesystem::path folder, std::shared_ptr<const BundleArchiveOpener> opener,
                BundleDownloader downloader, BundleLimits limits = {});
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // True once the index has been read. With a folder that cannot be used the cache is still
    // ready, and serves downloads without keeping them (logged).
    bool IsReady() const { return ready; }
    const std::filesystem::path& Folder() const { return folder; }
    const BundleLimits& Limits() const { return limits; }

    // The bundle at `url` in `version`. A held copy is opened at once (the request is done when
    // this returns); otherwise the download starts and `Poll` advances it. A bad address or a
    // negative version gives a request that is done with an error.
    std::shared_ptr<BundleRequest> Request(const std::string& url, int version);

    // The caller gives up on `request` (a stuck download): it ends as an error, and once no other
    // request waits for its download, that transfer is stopped, so that a retry starts a fresh one
    // instead of joining the stuck one.
    void Cancel(const std::shared_ptr<BundleRequest>& request);

    // Once per frame: progress of downloads in flight, and the finishing of those that are done.
    void Poll();

    bool IsCached(std::string_view name, int version) const;
    // True while any bundle handed out by this cache has not been unloaded.
    bool AnyInUse() const;
    // Removes the held copy of `name` (one that is well formed but does not load), logging `why`,
    // so that the next request downloads it again. The caller has unloaded it.
    void Drop(const std::string& name, const std::string& why) { Forget(name, why); }
    // Removes every held bundle; false, and nothing removed, while a bundle is in use.
    bool ClearCache();

    // Downloads in flight (one per name and version, however many requests wait on it).
    std::size_t PendingDownloads() const { return pending.size(); }

private:
    struct Pending {
        std::string url;
        std::string name;
        int version = 0;
        std::shared_ptr<BundleDownload> download;
        std::vector<std::weak_ptr<BundleRequest>> requests;
    };

    std::filesystem::path PathOf(std::string_view name, int version) const;
    void LoadIndex();
    bool SaveIndex();
    void RemoveStrays();
    void Forget(const std::string& name, const std::string& why);
    std::shared_ptr<AssetBundle> OpenHeld(const BundleIndex::Record& record, std::string& error);
    std::shared_ptr<AssetBundle> Track(std::shared_ptr<AssetBundle> bundle);
    void Finish(Pending& job);
    // Checks and stores a downloaded bundle; true when it is now held under its name and version.
    bool Install(const std::string& name, int version, const std::string& bytes, std::string& error);

    std::filesystem::path folder;
    std::shared_ptr<const BundleArchiveOpener> opener;
    BundleDownloader downloader;
    BundleLimits limits;
    bool ready = false;
    bool storageUsable = false;
    BundleIndex index;
    std::vector<Pending> pending;
    std::vector<std::weak_ptr<AssetBundle>> handedOut;
};

}  // namespace engine
