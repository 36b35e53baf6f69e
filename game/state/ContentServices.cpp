/*
 * Builds the path file's address, extracts the base address from that file's text, and keeps the
 * process-wide pointer to the installed services. The pointer is borrowed: Install overwrites it
 * and leaves the previous object alone, and the installed object clears it in its destructor, so
 * Current() gives null after that.
 */
#include "game/state/ContentServices.h"

#include "engine/text/Strings.h"
#include "engine/text/XmlDocument.h"
#include "engine/web/WebUrl.h"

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

std::optional<std::string> ContentServices::BaseFromPathFile(std::string_view text, const std::string& pathFileUrl,
                                                            std::string* why) {
    std::string error;
    const auto document = engine::XmlDocument::Parse(text, &error);
    const auto first = document ? document->Root().FirstChildElement() : std::nullopt;
    // A failed parse and a first child of another name both leave the base empty, so the one test
    // below covers them.
    std::string base = first && first->Name() == "path" ? engine::Trim(first->Text()) : std::string();
    if (base.empty()) {
        if (why) *why = "it names no base address" + (error.empty() ? "" : " (" + error + ")");
        return std::nullopt;
    }
    if (!engine::KeepsSchemeOf(base, pathFileUrl)) {
        if (why) *why = "its base address \"" + base + "\" does not keep the scheme of " + pathFileUrl;
        return std::nullopt;
    }
    if (base.back() != '/') base += '/';
    return base;
}

ContentServices::~ContentServices() {
    // An object that was replaced earlier must not uninstall its successor.
    if (installed == this) installed = nullptr;
}

ContentServices* ContentServices::Current() { return installed; }
void ContentServices::Install(ContentServices* services) { installed = services; }

}  // namespace game
