#pragma once

#include <string_view>

namespace game {

// Links that come from downloaded data (the cross-promotion catalogue, an ad's store link) are
// opened only when they lead to the store ("market") or to a secure web page ("https"); anything
// else (a plain "http" page, "file:", "javascript:", an "intent:" or no scheme at all) is logged
// with where it came from and ignored. The platform's own allow-list still applies after this.
class DownloadedLink {
public:
    static bool IsAllowed(std::string_view url);
    // True when the link was handed to the platform and it took it.
    static bool Open(std::string_view url, std::string_view from);
};

}  // namespace game
