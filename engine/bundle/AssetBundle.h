#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bundle/BundleArchive.h"

namespace engine {

// A loaded content bundle: a name and version from the cache and the archive they came from.
// It is in use from creation until `Unload`; the cache refuses to clear while any bundle is.
//
// Whatever instantiates objects from a bundle registers a copy destroyer for them, so that
// `Unload(true)` can take down everything made from the bundle without the bundle knowing what
// objects are. `Unload(false)` keeps those copies and forgets the destroyers.
class AssetBundle {
public:
    using CopyDestroyer = std::function<void()>;

    AssetBundle(std::string name, int version, std::unique_ptr<BundleArchive> archive);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& Name() const { return name; }
    int Version() const { return version; }
    bool InUse() const { return archive != nullptr; }

    // The archive while loaded, null after `Unload`.
    BundleArchive* Archive() const { return archive.get(); }
    // The asset names while loaded; empty after `Unload`.
    const std::vector<std::string>& Names() const;
    bool Contains(std::string_view assetName) const;

    // The bytes of an asset by its manifest name; none (logged) when unloaded, unlisted or damaged.
    std::optional<std::string> LoadBytes(std::string_view assetName) const;
    // As `LoadBytes`, for text: a UTF-8 byte-order mark is dropped and text that is not UTF-8 is
    // refused (logged).
    std::optional<std::string> LoadText(std::string_view assetName) const;

    // Registers a destroyer, called once by `Unload(true)`; returns an id for
    // `RemoveCopyDestroyer` (for copies destroyed by other means first).
    std::uint64_t AddCopyDestroyer(CopyDestroyer destroyer);
    void RemoveCopyDestroyer(std::uint64_t id);

    // Releases the archive. With `destroyCopies` the destroyers run, in the order they were added,
    // after the bundle has stopped being in use (so a destroyer that looks at the bundle sees it
    // unloaded). A second call does nothing.
    void Unload(bool destroyCopies);

    // What was decoded from the bundle's entries (pictures, sounds), under a key its reader
    // chooses, shared by everything built from the bundle; let go when the bundle is unloaded.
    std::shared_ptr<void>& Decoded(const std::string& key) { return decoded[key]; }

private:
    std::map<std::string, std::shared_ptr<void>> decoded;
    std::string name;
    int version;
    std::unique_ptr<BundleArchive> archive;
    std::vector<std::pair<std::uint64_t, CopyDestroyer>> destroyers;
    std::uint64_t nextDestroyerId = 1;
};

}  // namespace engine
