#include "engine/bundle/BundleRequest.h"

#include <algorithm>
#include <cmath>

namespace engine {

BundleRequest::BundleRequest(std::string requestUrl, std::string bundleName, int bundleVersion)
    : url(std::move(requestUrl)), name(std::move(bundleName)), version(bundleVersion) {}

void BundleRequest::SetProgress(float value) {
    if (done) return;
    // A downloader that reports NaN or runs backwards must not make a progress bar jump around.
    if (!std::isfinite(value)) value = 0;
    progress = std::max(progress, std::clamp(value, 0.0f, 1.0f));
}

void BundleRequest::Succeed(std::shared_ptr<AssetBundle> loaded) {
    if (done) return;
    bundle = std::move(loaded);
    progress = 1;
    done = true;
}

void BundleRequest::Fail(std::string reason) {
    if (done) return;
    error = reason.empty() ? "bundle request failed" : std::move(reason);
    done = true;
}

}  // namespace engine
