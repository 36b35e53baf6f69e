/*
 * Plays the phone's plug-in. DoCall looks a request up in a table, checks its arguments and runs
 * the handler, which may answer by posting messages to named game objects. Full-screen ads go
 * through the overlay, whose shown and finished callbacks post the music, reward and splash
 * messages. DoCallBool serves the one request with a direct answer, checking server addresses on a
 * separate thread and keeping the last result between calls. Both entry points record the request
 * first, and the first one accepted also releases the messages a phone sends unasked.
 */
#include "desktop/plugin/DesktopPlugin.h"

#include <chrono>

#include "desktop/plugin/ConnectivityProbe.h"
#include "engine/app/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/XmlDocument.h"
#include "engine/web/WebUrl.h"
#include "protocol/PluginProtocol.h"

namespace desktop {

namespace P = protocol;
using engine::PluginArgs;
using engine::PluginResult;

// One method of the protocol: its parameters ('T' text, 'I' 32-bit integer, in order), as the
// phone's plug-in declares them, and what the stand-in does.
struct DesktopPlugin::Method {
    std::string_view name;
    std::string_view parameters;
    Handler handler;
};

// The table is built once, on first use, and its member pointers let it serve all instances.
// RecordOnly rows leave just the entry in requests_; JournalOnly rows also write to the journal.
const std::vector<DesktopPlugin::Method>& DesktopPlugin::Methods() {
    static const std::vector<Method> methods = {
        {P::ShowInterstitial, "T", &DesktopPlugin::ShowInterstitial},
        {P::ShowStartInterstitial, "T", &DesktopPlugin::ShowStartInterstitial},
        {P::ShowExitInterstitial, "T", &DesktopPlugin::ShowExitInterstitial},
        {P::IsVideoRewardAvailable, "T", &DesktopPlugin::IsVideoRewardAvailable},
        {P::ShowVideoReward, "T", &DesktopPlugin::ShowVideoReward},
        {P::ShowChartboostAd, "", &DesktopPlugin::ShowChartboostAd},
        {P::ShowVumbleAds, "T", &DesktopPlugin::RecordOnly},
        {P::CMSLoadingStarted, "", &DesktopPlugin::JournalOnly},
        {P::CMSLoadingHidden, "", &DesktopPlugin::JournalOnly},
        {P::StartInterstitialBeforeSplashFinished, "", &DesktopPlugin::JournalOnly},
        {P::FlurryEvent, "T", &DesktopPlugin::FlurryEvent},
        {P::LevelUnlockedFlurryEvent, "T", &DesktopPlugin::JournalOnly},
        {P::FlurryEventEmpty, "T", &DesktopPlugin::JournalOnly},
        {P::SetApkVersionCodeNative, "", &DesktopPlugin::SetApkVersionCodeNative},
        {P::GetNativePlacementID, "", &DesktopPlugin::GetNativePlacementID},
        {P::CheckAndroidStore, "", &DesktopPlugin::CheckAndroidStore},
        {P::SetAdMobAppIdRequest, "", &DesktopPlugin::SetAdMobAppId},
        // Also a boolean request (DoCallBool); made as a plain call its value is dropped.
        {P::IsNetworkAvailable, "", &DesktopPlugin::RecordOnly},
        {P::SendNotification, "TTI", &DesktopPlugin::JournalOnly},
        {P::CancelNotification, "I", &DesktopPlugin::JournalOnly},
        // Offered by the ad bridge though nothing in the game sends them: answered as a phone
        // without banners, Vumble or a server connection would.
        {P::IsInterstitialAvailable, "T", &DesktopPlugin::IsInterstitialAvailable},
        {P::IsBannerAvailable, "T", &DesktopPlugin::IsBannerAvailable},
        {P::ShowBanner, "T", &DesktopPlugin::RecordOnly},
        {P::HideBanner, "", &DesktopPlugin::RecordOnly},
        {P::IsVumbleAdsAvailable, "T", &DesktopPlugin::IsVumbleAdsAvailable},
        {P::HideVumbleAds, "T", &DesktopPlugin::RecordOnly},
        {P::IsADreadyForActionForID, "T", &DesktopPlugin::IsADreadyForActionForID},
        {P::GetCurrentTimeFromServer, "", &DesktopPlugin::RecordOnly},
        {P::GetValueFromServer, "TT", &DesktopPlugin::RecordOnly},
    };
    return methods;
}

// The pointer leads into the static table, so it stays valid; null means that the protocol has no
// such method.
const DesktopPlugin::Method* DesktopPlugin::FindMethod(std::string_view name) {
    for (const Method& m : Methods())
        if (m.name == name) return &m;
    return nullptr;
}

namespace {

// A letter other than 'I' stands for text. "TTI" thus fits two texts followed by an integer, and
// an empty list fits only a call without arguments.
bool Fits(std::string_view parameters, const PluginArgs& args) {
    if (parameters.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if ((parameters[i] == 'I') != args[i].isInt()) return false;
    return true;
}

// Words the failure message: "TTI" becomes "(text, text, int)".
std::string ParameterList(std::string_view parameters) {
    std::string out = "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) out += ", ";
        out += parameters[i] == 'I' ? "int" : "text";
    }
    return out + ")";
}

// Needs at least one argument. The handlers that use it are listed with "T" in the table, and Fits
// has checked that before they run.
const std::string& First(const PluginArgs& args) { return args.front().text(); }

// The folder a file address names; none for other addresses.
std::optional<std::filesystem::path> LocalFolder(const std::string& url) {
    if (engine::UrlScheme(url) != "file") return std::nullopt;
    return engine::PathFromFileUrl(url);
}

std::optional<engine::XmlDocument> ReadXml(const std::filesystem::path& file, std::string& why) {
    auto text = engine::AtomicFile::Read(file, &why, 1u << 20);
    if (!text) return std::nullopt;
    return engine::XmlDocument::Parse(*text, &why);
}

}  // namespace

// An empty data folder must give an empty journal path: joined with the file name it would become
// a relative path, naming a file in the working directory.
DesktopPlugin::DesktopPlugin(engine::Engine& engine, Settings settings, const std::filesystem::path& dataFolder)
    : engine_(engine),
      settings_(std::move(settings)),
      overlay_(engine),
      journal_(dataFolder.empty() ? std::filesystem::path() : dataFolder / PluginJournal::kFileName),
      probe_([](const std::string& url) { return ConnectivityProbe::Reachable(url); }) {}

DesktopPlugin::~DesktopPlugin() { FinishProbe(); }

void DesktopPlugin::FinishProbe() {
    // get() blocks until the check ends and leaves the future invalid, which lets DoCallBool start
    // another. With no check under way this does nothing.
    if (probeRunning_.valid()) lastProbe_ = probeRunning_.get();
}

PluginResult DesktopPlugin::DoCall(const std::string& method, const PluginArgs& args) {
    requests_.push_back(engine::DescribeRequest(method, args));
    // Tested before the lookup, so even an unknown method fails with this reason. The switch is
    // read on each request, so a change takes effect at once.
    if (settings_.standIn.noActivity) return PluginResult::Failure("no activity (the stand-in is set to fail)");
    const Method* m = FindMethod(method);
    if (!m) return PluginResult::Failure("the plug-in has no method " + method);
    if (!Fits(m->parameters, args))
        return PluginResult::Failure("the plug-in's " + method + " takes " + ParameterList(m->parameters));
    // Placed after the checks so that a failing request does not use up the one-time messages, and
    // before the handler so that they are posted ahead of its answer.
    SendUnpromptedOnce();
    // Handlers receive only the arguments, so those that write to the journal take the method name
    // from here.
    currentMethod_ = method;
    (this->*(m->handler))(args);
    return PluginResult::Success();
}

PluginResult DesktopPlugin::DoCallBool(const std::string& method) {
    requests_.push_back(engine::DescribeRequest(method, {}));
    if (settings_.standIn.noActivity) return PluginResult::Failure("no activity (the stand-in is set to fail)");
    // FindMethod only chooses the wording here: a known method is reported as having no boolean
    // result, an unknown one as missing.
    if (method != P::IsNetworkAvailable)
        return PluginResult::Failure(FindMethod(method) ? "the plug-in's " + method + " returns no boolean"
                                                        : "the plug-in has no method " + method);
    SendUnpromptedOnce();
    // The offline switch wins over the check and leaves lastProbe_ as it was.
    if (settings_.standIn.offline) return PluginResult::Value(false);
    bool reachable = false;
    const std::string scheme = engine::UrlScheme(settings_.contentUrl);
    if (scheme != "http" && scheme != "https") {
        // A local folder answers at once.
        reachable = probe_ && probe_(settings_.contentUrl);
    } else {
        // A zero wait asks whether the check has ended without holding up the frame. get() then
        // empties the future, so the next test can start a fresh check.
        if (probeRunning_.valid() && probeRunning_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            lastProbe_ = probeRunning_.get();
        // At most one check runs at a time: while one is under way its future stays valid and the
        // question gets the previous result. std::async copies the probe and the address, so the
        // thread does not read these members.
        if (!probeRunning_.valid() && probe_)
            probeRunning_ = std::async(std::launch::async, probe_, settings_.contentUrl);
        // On a first request a check starts and the initial true is returned. If that check fails,
        // the first request made after it has ended returns false and starts the next one.
        reachable = lastProbe_;
    }
    if (!reachable) engine::Log::Info("Stand-in plug-in: the content address cannot be reached; reporting no network");
    return PluginResult::Value(reachable);
}

// The views are copied into strings because the message is delivered later, when the caller's
// texts may be gone.
void DesktopPlugin::Send(std::string_view object, std::string_view method, std::string text) {
    engine_.PostMessage(std::string(object), std::string(method), std::move(text));
}

void DesktopPlugin::SendUnpromptedOnce() {
    // A phone's plug-in sends these on its own once it is up; the first request tells the
    // stand-in that the receivers of the splash scene exist.
    if (unpromptedSent_) return;
    unpromptedSent_ = true;
    const StandInSettings& s = settings_.standIn;
    if (s.disableLog) Send(P::GlobalVariablesObject, P::DisableLog, "");
    if (s.cmsReady) Send(P::KestrovaCMSObject, P::OnCMSReady, "true");
    // An id below 1 means that no start interstitial is announced.
    if (s.startInterstitialId >= 1)
        Send(P::KestrovaCMSObject, P::SetStartInterstitialAvailability, std::to_string(s.startInterstitialId));
}

void DesktopPlugin::Journal(const std::string& method, const PluginArgs& args) {
    journal_.Append(engine::DescribeRequest(method, args));
}

void DesktopPlugin::ShowFullScreen(FullScreenAdOverlay::Kind kind, const std::string& placement,
                                   std::function<void()> onShown, std::function<void()> onFinished) {
    const double seconds = settings_.standIn.adOverlaySeconds;
    overlay_.Show(kind, placement, seconds, std::move(onShown), std::move(onFinished));
    engine::Log::Info("Stand-in plug-in: full-screen ad for placement " + placement + " for " +
                      engine::FormatDouble(seconds) + " s");
}

// The two messages belong together: what the shown callback turns off, the finished callback must
// turn on again.
void DesktopPlugin::ShowInterstitialOverlay(const std::string& placement) {
    ShowFullScreen(
        FullScreenAdOverlay::Kind::Interstitial, placement,
        [this] { Send(P::KestrovaCMSObject, P::RegulateMusic, std::string(P::MusicOff)); },
        [this] { Send(P::KestrovaCMSObject, P::RegulateMusic, std::string(P::MusicOn)); });
}

// ---- Handlers

void DesktopPlugin::ShowInterstitial(const PluginArgs& args) {
    const std::string& placement = First(args);
    // Other placements are turned down with just a log line: the request still counts as a
    // success, and no message is sent to the game.
    if (placement != "2" && placement != "3" && placement != "4" && placement != "8") {
        engine::Log::Info("Stand-in plug-in: no interstitial is set up for placement '" + placement + "'");
        return;
    }
    ShowInterstitialOverlay(placement);
}

// Sends no music messages, unlike the other full-screen ads, and so passes no shown callback.
void DesktopPlugin::ShowStartInterstitial(const PluginArgs& args) {
    // The splash leads on no further by itself: the plug-in tells it when the ad is over.
    ShowFullScreen(FullScreenAdOverlay::Kind::StartInterstitial, First(args), nullptr,
                   [this] { Send(P::PreloadObject, P::LoadSceneSetFakeLoading, ""); });
}

void DesktopPlugin::ShowExitInterstitial(const PluginArgs& args) {
    // No exit ad on the desktop: "NotReady" for placement 5 is what makes the game quit.
    Send(P::KestrovaCMSObject, P::InterstitialStatus, std::string(P::StatusNotReady) + "#" + First(args));
}

void DesktopPlugin::IsVideoRewardAvailable(const PluginArgs& args) {
    const std::string_view status = settings_.standIn.videosReady ? P::StatusReady : P::StatusNotReady;
    Send(P::KestrovaCMSObject, P::VideoRewardStatus, std::string(status) + "#" + First(args));
}

void DesktopPlugin::ShowVideoReward(const PluginArgs& args) {
    // A copy rather than a reference, because the callbacks run after this call has returned, when
    // args may no longer exist.
    const std::string placement = First(args);
    if (!settings_.standIn.videosReady) {
        Send(P::KestrovaCMSObject, P::VideoRewardStatus, std::string(P::StatusNotReady) + "#" + placement);
        return;
    }
    auto status = [this, placement](std::string_view s) {
        Send(P::KestrovaCMSObject, P::VideoRewardStatus, std::string(s) + "#" + placement);
    };
    ShowFullScreen(
        FullScreenAdOverlay::Kind::RewardedVideo, placement,
        [this, status] {
            Send(P::KestrovaCMSObject, P::RegulateMusic, std::string(P::MusicOff));
            status(P::StatusStarted);
        },
        [this, status] {
            // The order is ended, reward, then music. There is no separate path for a video cut
            // short: finishing the overlay is what pays the reward.
            status(P::StatusEnded);
            status(P::StatusReward);
            Send(P::KestrovaCMSObject, P::RegulateMusic, std::string(P::MusicOn));
        });
}

void DesktopPlugin::ShowChartboostAd(const PluginArgs&) { ShowInterstitialOverlay("Chartboost"); }

// Needs no code, as DoCall has already stored the request in requests_.
void DesktopPlugin::RecordOnly(const PluginArgs&) {}

void DesktopPlugin::JournalOnly(const PluginArgs& args) { Journal(currentMethod_, args); }

void DesktopPlugin::FlurryEvent(const PluginArgs& args) {
    Journal(currentMethod_, args);
    // The results sequence reports the finished level; a phone with a video loaded offers the
    // double-coins video on that screen.
    const StandInSettings& s = settings_.standIn;
    // Sent unasked, for the fixed placement 9. Both switches must be on and the event text must
    // begin with this prefix; its closing "#" keeps longer event names from matching.
    if (s.doubleCoinsOffer && s.videosReady && First(args).starts_with("LevelCompletedOnLanguage#"))
        Send(P::KestrovaCMSObject, P::VideoRewardStatus, std::string(P::StatusReady) + "#9");
}

void DesktopPlugin::SetApkVersionCodeNative(const PluginArgs&) {
    Send(P::GlobalVariablesObject, P::SetVersionCode, std::to_string(VersionCode()));
}

void DesktopPlugin::GetNativePlacementID(const PluginArgs&) {
    Send(P::GlobalVariablesObject, P::SetNativePlacementID, kNativePlacementId);
}

void DesktopPlugin::CheckAndroidStore(const PluginArgs&) {
    Send(P::GlobalVariablesObject, P::SetAndroidStore, settings_.standIn.amazonEdition ? "true" : "false");
}

void DesktopPlugin::SetAdMobAppId(const PluginArgs&) { Send(P::GlobalVariablesObject, P::SetAdMobAppId, kAdMobAppId); }

void DesktopPlugin::IsInterstitialAvailable(const PluginArgs& args) {
    Send(P::KestrovaCMSObject, P::InterstitialStatus, std::string(P::StatusReady) + "#" + First(args));
}

void DesktopPlugin::IsBannerAvailable(const PluginArgs&) {
    Send(P::KestrovaCMSObject, P::BannerStatus, std::string(P::StatusNotReady));
}

void DesktopPlugin::IsVumbleAdsAvailable(const PluginArgs& args) {
    Send(P::KestrovaCMSObject, P::VumbleStatus, std::string(P::StatusNotReady) + "#" + First(args));
}

void DesktopPlugin::IsADreadyForActionForID(const PluginArgs& args) {
    Send(P::KestrovaCMSObject, P::ADstatus, std::string(P::StatusNotReady) + "#" + First(args));
}

// ---- The version code

int DesktopPlugin::VersionCode() const {
    // A positive code in the switches wins and no file is read; zero or less means that the code
    // is worked out below.
    if (settings_.standIn.versionCode > 0) return settings_.standIn.versionCode;
    // The same code as the served game version means no update prompt. Follow the content
    // address as the game does: the path file's base address, then the package's folder.
    auto fallback = [](const std::string& why) {
        engine::Log::Info("Stand-in plug-in: served game version unknown (" + why + "); version code " +
                          std::to_string(kFallbackVersionCode));
        return kFallbackVersionCode;
    };
    auto content = LocalFolder(settings_.contentUrl);
    if (!content) return fallback("the content address is not a local folder");
    std::filesystem::path base = *content;
    std::string why;
    // The path file is optional: if it cannot be read, does not start with a path element or names
    // no local folder, base stays the content folder.
    if (auto paths = ReadXml(*content / "AssetbundlesPath.xml", why)) {
        if (auto first = paths->Root().FirstChildElement(); first && first->Name() == "path")
            if (auto folder = LocalFolder(engine::Trim(first->InnerText()))) base = *folder;
    }
    // For a package "com.example.game" this is Android/com.example.game/LevelsVersion.xml under
    // base. Unlike the path file it is required, so a failure here ends in the fallback code.
    auto versions = ReadXml(base / "Android" / settings_.packageIdentifier / "LevelsVersion.xml", why);
    if (!versions) return fallback(why);
    auto attribute = versions->Root().Attribute("GameVersion");
    auto version = attribute ? engine::ParseInt(*attribute) : std::nullopt;
    // The accepted range is 0 to 999 inclusive: a GameVersion of 120 is returned as it is, while
    // 1000, a negative number or a missing attribute gives the fallback.
    if (!version || *version < 0 || *version > kFallbackVersionCode) return fallback("GameVersion missing or out of range");
    return *version;
}

}  // namespace desktop
