/*
 * Checks a link's scheme and the platform's allow-list before handing it to the app services,
 * whose answer Open returns.
 */
#include "game/state/DownloadedLink.h"

#include <string>

#include "engine/app/AppServices.h"
#include "engine/app/LinkPolicy.h"
#include "engine/core/Log.h"

namespace game {

bool DownloadedLink::IsAllowed(std::string_view url) {
    const std::string scheme = engine::LinkPolicy::Scheme(url);
    return (scheme == "market" || scheme == "https") && engine::LinkPolicy::IsAllowed(url);
}

bool DownloadedLink::Open(std::string_view url, std::string_view from) {
    if (!IsAllowed(url)) {
        // The text may be anything a server sent: a short, one-line excerpt only.
        std::string shown;
        // The bytes are read as unsigned: where char is signed, a byte of 0x80 or more would be
        // negative, compare below 0x20 and turn into '?'.
        for (unsigned char c : url.substr(0, 120)) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        engine::Log::Warning(std::string(from) + ": link not opened, only store and https links are: '" + shown +
                             (url.size() > 120 ? "...'" : "'"));
        return false;
    }
    engine::AppServices* services = engine::AppServices::Current();
    if (!services) {
        // Without app services an allowed link counts as not opened.
        engine::Log::Warning(std::string(from) + ": no app services to open a link");
        return false;
    }
    return services->OpenUrl(url);
}

}  // namespace game
