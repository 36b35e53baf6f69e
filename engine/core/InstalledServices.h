#pragma once

namespace engine {

class AppServices;
class AudioBackend;
class MobileAds;
class PluginBridge;
class Preferences;

// The platform services in use: the one place that the static lookups the game calls
// (PlayerPrefs, PluginBridge::Current, MobileAds::Current, AppServices::Current,
// AudioBackend::Current) read. Nothing here owns anything: the engine's PlatformServices fill it
// with what they own and put back what was there when they end; tests install their fakes one by
// one through each lookup's Install.
struct InstalledServices {
    AudioBackend* audio = nullptr;
    AppServices* app = nullptr;
    Preferences* preferences = nullptr;
    PluginBridge* plugin = nullptr;
    MobileAds* ads = nullptr;

    static InstalledServices& Current();
};

}  // namespace engine
