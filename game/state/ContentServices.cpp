#include "game/state/ContentServices.h"

namespace game {

namespace {
ContentServices* installed = nullptr;
}

#ifdef SEEKSCAPE_DEVELOPER_BUILD
const bool ContentServices::kDeveloperBuild = true;
#else
const bool ContentServices::kDeveloperBuild = false;
#endif

std::string ContentServices::PathFileUnder(const std::string& contentUrl) {
    if (contentUrl.empty()) return {};
    return contentUrl + (contentUrl.back() == '/' ? "" : "/") + "AssetbundlesPath.xml";
}

ContentServices* ContentServices::Current() { return installed; }
void ContentServices::Install(ContentServices* services) { installed = services; }

}  // namespace game
