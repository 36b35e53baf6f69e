#pragma once

#include "engine/bundle/BundleDownload.h"

namespace engine {

class WebClient;

// Runs the cache's downloads on the engine's web client, with the bundle time-outs and the cache's
// size cap. The client must outlive the cache, and its Poll must run each frame before the cache's.
class WebBundleDownloader {
public:
    static BundleDownloader For(WebClient& client);
};

}  // namespace engine
