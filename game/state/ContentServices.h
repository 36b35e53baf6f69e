#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class BundleCache;
class WebClient;
}

namespace game {

// What the game needs of the host to reach its content: the web client that fetches the path
// file, the versions file and the connectivity probe, the engine's versioned bundle cache, and
// the addresses from the settings. The host makes them (the real client and cache in the app, a
// fake client and a temporary cache in tests), installs one of these before the first scene; it
// uninstalls itself when it ends. Nothing here owns anything.
//
// The host also polls the client and then the cache at the start of every frame, so that a
// routine reading a request sees the state of this frame.
class ContentServices {
public:
    // True in builds made for the game's own developers (SEEKSCAPE_DEVELOPER_BUILD): the
    // developer keys work there only.
    static const bool kDeveloperBuild;

    engine::WebClient* web = nullptr;
    engine::BundleCache* cache = nullptr;
    // The path file's address; its first child `path` names the content server's base address.
    std::string assetsPathXML;
    // A page that answers whenever the network is up.
    std::string connectivityProbeUrl;
    // The developer key that empties the bundle cache.
    bool developerKeys = kDeveloperBuild;

    // The path file's address under a content address that ends in "/": the content folder of
    // the build by default, a server's folder when the settings name one.
    static std::string PathFileUnder(const std::string& contentUrl);

    // The base address the path file at `pathFileUrl` names (its first child `path`, without the
    // white space around it, ending in "/"); none, with the reason, when it names none or names one
    // of another scheme than its own address (a server may not send the game to local files).
    // The content manager and the catalogue both read the path file through this.
    static std::optional<std::string> BaseFromPathFile(std::string_view text, const std::string& pathFileUrl,
                                                       std::string* why = nullptr);

    // Stops being the installed services.
    ~ContentServices();

    // The installed services; null before the host installs them (tests without content).
    static ContentServices* Current();
    static void Install(ContentServices* services);
};

}  // namespace game
