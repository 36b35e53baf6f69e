#pragma once

#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"

namespace engine {

// One ask of the cache for a bundle at a version. It changes state only inside
// `BundleCache::Request` (a held bundle is done at once) and `BundleCache::Poll`, both on the main
// thread, so a routine polling it sees a stable value for the whole frame.
class BundleRequest {
public:
    BundleRequest(std::string url, std::string name, int version);

    const std::string& Url() const { return url; }
    const std::string& Name() const { return name; }
    int Version() const { return version; }

    // Done covers both outcomes: with an error, or with a bundle.
    bool IsDone() const { return done; }
    bool IsError() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    // 0..1; 1 once done.
    float Progress() const { return progress; }
    // The bundle once done without error, else null. The request shares it with the caller, so a
    // released request does not unload it.
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle; }

private:
    friend class BundleCache;
    void SetProgress(float value);
    void Succeed(std::shared_ptr<AssetBundle> loaded);
    void Fail(std::string reason);

    std::string url;
    std::string name;
    int version;
    bool done = false;
    std::string error;
    float progress = 0;
    std::shared_ptr<AssetBundle> bundle;
};

}  // namespace engine
