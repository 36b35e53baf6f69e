#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/plugin/FullScreenAdOverlay.h"
#include "desktop/plugin/PluginJournal.h"
#include "desktop/settings/Settings.h"
#include "engine/plugin/PluginBridge.h"

namespace engine {
class Engine;
}

namespace desktop {

// The phone's native plug-in, played by the desktop. It answers every request of the game's
// plug-in protocol as a phone with an ordinary-store build and working ads would: the store, a
// version code, the ads identifiers, the network state from a real check of the content address;
// interstitials and rewarded videos as a full-screen overlay held for a few seconds of real time
// with the music stopped ("off") before and started ("on") after; analytics events,
// notifications and loading-cover notices written to the journal (plugin.log in the data
// folder). Answers are posted as messages, so they arrive at the start of a later frame.
//
// The settings' stand-in switches turn it into the other-store edition, a phone whose plug-in
// cannot be reached (every request fails), one without videos, or one that announces a start
// interstitial. A request the protocol does not have, or with the wrong arguments, fails as the
// phone's method lookup would.
class DesktopPlugin : public engine::PluginBridge {
public:
    // The ads app identifier the stand-in hands out; the ads stand-in accepts any.
    static constexpr const char* kAdMobAppId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr const char* kNativePlacementId = "11111111";
    // Sent when the served game version cannot be read: the highest code the game's version rule
    // can yield, so the desktop never prompts for an update it cannot install.
    static constexpr int kFallbackVersionCode = 999;

    // dataFolder holds the journal; an empty path keeps it in memory only.
    DesktopPlugin(engine::Engine& engine, Settings settings, const std::filesystem::path& dataFolder);

    FullScreenAdOverlay& overlay() { return overlay_; }
    const PluginJournal& journal() const { return journal_; }
    // Every request made, as one line each ("ShowInterstitial(\"2\")"), failed ones included.
    const std::vector<std::string>& requests() const { return requests_; }

    // The switches may change while the game runs (tests flip them between requests).
    StandInSettings& switches() { return settings_.standIn; }
    const Settings& settings() const { return settings_; }

    ~DesktopPlugin() override;

    // Replaces the network check (tests).
    void SetConnectivityProbe(std::function<bool(const std::string& url)> probe) { probe_ = std::move(probe); }
    // Waits for a network check under way and takes its answer (tests; the destructor does too).
    void FinishProbe();

    // The version code sent for "SetApkVersionCodeNative".
    int VersionCode() const;

protected:
    engine::PluginResult DoCall(const std::string& method, const engine::PluginArgs& args) override;
    engine::PluginResult DoCallBool(const std::string& method) override;

private:
    using Handler = void (DesktopPlugin::*)(const engine::PluginArgs& args);
    struct Method;
    static const std::vector<Method>& Methods();
    static const Method* FindMethod(std::string_view name);

    void Send(std::string_view object, std::string_view method, std::string text);
    void SendUnpromptedOnce();
    void Journal(const std::string& method, const engine::PluginArgs& args);
    void ShowFullScreen(FullScreenAdOverlay::Kind kind, const std::string& placement, std::function<void()> onShown,
                        std::function<void()> onFinished);
    void ShowInterstitialOverlay(const std::string& placement);

    // Request handlers, one per protocol method.
    void ShowInterstitial(const engine::PluginArgs& args);
    void ShowStartInterstitial(const engine::PluginArgs& args);
    void ShowExitInterstitial(const engine::PluginArgs& args);
    void IsVideoRewardAvailable(const engine::PluginArgs& args);
    void ShowVideoReward(const engine::PluginArgs& args);
    void ShowChartboostAd(const engine::PluginArgs& args);
    void RecordOnly(const engine::PluginArgs& args);
    void JournalOnly(const engine::PluginArgs& args);
    void FlurryEvent(const engine::PluginArgs& args);
    void SetApkVersionCodeNative(const engine::PluginArgs& args);
    void GetNativePlacementID(const engine::PluginArgs& args);
    void CheckAndroidStore(const engine::PluginArgs& args);
    void SetAdMobAppId(const engine::PluginArgs& args);
    void IsInterstitialAvailable(const engine::PluginArgs& args);
    void IsBannerAvailable(const engine::PluginArgs& args);
    void IsVumbleAdsAvailable(const engine::PluginArgs& args);
    void IsADreadyForActionForID(const engine::PluginArgs& args);

    engine::Engine& engine_;
    Settings settings_;
    FullScreenAdOverlay overlay_;
    PluginJournal journal_;
    std::function<bool(const std::string&)> probe_;
    // A check of a server address runs on a thread of its own, never on the frame: it may wait
    // for its whole time-out when the host does not answer. The question is answered with the
    // last finished check, and as reachable before the first one (the game's own requests then
    // report a missing network with their own messages).
    std::future<bool> probeRunning_;
    bool lastProbe_ = true;
    std::vector<std::string> requests_;
    std::string currentMethod_;
    bool unpromptedSent_ = false;
};

}  // namespace desktop
