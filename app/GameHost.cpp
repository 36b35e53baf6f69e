#include "app/GameHost.h"

#include "desktop/ads/DesktopMobileAds.h"
#include "desktop/app/DesktopAppServices.h"
#include "desktop/plugin/DesktopPlugin.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/WebBundleDownloader.h"
#include "engine/core/Log.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/services/PlatformServices.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/GameScenes.h"
#include "game/state/ContentServices.h"
#include "game/state/MakerLinks.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/net/CurlWebClient.h"
#include "platform/sdl/video/SdlAppServices.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "platform/sdl/video/SdlMixerAudioBackend.h"

namespace app {
namespace {

engine::AppFolders MakeFolders() {
    // The player's files live in folders named after the game.
    engine::AppFolders folders = engine::AppFolders::FromEnvironment("seekscape");
    std::string error;
    if (!folders.Create(&error))
        engine::Log::Error("The game's data folder could not be made (" + error + "); progress will not be kept");
    return folders;
}

}  // namespace

GameHost::GameHost(const Options& options)
    : folders_(MakeFolders()), settings_(desktop::Settings::Load(desktop::Settings::FileIn(folders_.dataFolder()))) {
    engine::InstallEngineTypes();
    game::RegisterPlayTypes();
    // Pictures decode whether or not anything is drawn (a headless run loads them too).
    engine::SdlImageDecoder::Install();

    auto platform = std::make_unique<engine::PlatformServices>();
    if ((options.headless && !options.mixerWhenHeadless) || !options.audio)
        platform->audio = std::make_unique<engine::HeadlessAudioBackend>();
    else
        platform->audio = std::make_unique<engine::SdlMixerAudioBackend>();

    desktop::DesktopAppServices::Seams seams;
    if (!options.headless) {
        seams.preferredLocales = [] { return engine::SdlAppServices::PreferredLocales(); };
        seams.keepScreenAwake = [](bool on) { engine::SdlAppServices::KeepScreenAwake(on); };
    } else {
        // A headless run opens nothing on the desktop.
        seams.opener = [](const std::string& url) {
            engine::Log::Info("Headless: not opening " + url);
            return true;
        };
    }
    platform->app = std::make_unique<desktop::DesktopAppServices>(folders_, settings_.packageIdentifier, seams);
    platform->preferences = std::make_unique<engine::FilePreferences>(folders_.dataFolder() / "prefs.json");
    platform->makePlugin = [this](engine::Engine& engine) {
        auto plugin = std::make_unique<desktop::DesktopPlugin>(engine, settings_, folders_.dataFolder());
        plugin_ = plugin.get();
        return plugin;
    };
    platform->makeAds = [this](engine::Engine& engine) {
        return std::make_unique<desktop::DesktopMobileAds>(engine, settings_.standIn.nativeAdsSucceed,
                                                           settings_.standIn.nativeAdLoadMilliseconds);
    };

    web_ = std::make_unique<engine::CurlWebClient>();
    bundles_ = std::make_unique<engine::BundleCache>(folders_.cacheFolder() / "Bundles",
                                                     std::make_shared<engine::ZipBundleArchiveOpener>(),
                                                     engine::WebBundleDownloader::For(*web_));
    content_ = std::make_unique<game::ContentServices>();
    content_->web = web_.get();
    content_->cache = bundles_.get();
    content_->assetsPathXML = game::ContentServices::PathFileUnder(settings_.contentUrl);
    // Without a probe of its own the path file stands in: whatever serves the content answers it.
    content_->connectivityProbeUrl =
        settings_.connectivityProbeUrl.empty() ? content_->assetsPathXML : settings_.connectivityProbeUrl;
    game::ContentServices::Install(content_.get());
    game::MakerLinks::socialPageUrl = settings_.socialPageUrl;
    game::MakerLinks::webSiteUrl = settings_.webSiteUrl;
    game::MakerLinks::privacyPolicyUrl = settings_.privacyPolicyUrl;

    engine_ = std::make_unique<engine::Engine>(std::move(platform));
    // Web requests finish between frames, before the frame's messages are delivered; the cache's
    // downloads run on the client, so the client moves first.
    engine_->AddFrameCallback(engine::FramePhase::BeginFrame, [web = web_.get(), bundles = bundles_.get()] {
        web->Poll();
        bundles->Poll();
    });
}

// The engine goes first (the members' order): the stand-ins, then its scenes, then the preference
// store after its last save, the app services and the sound; then the content services, the
// cache and the web client that the scenes used.
GameHost::~GameHost() = default;

void GameHost::Start() {
    game::GameScenes::RegisterScenes(*engine_);
    engine_->LoadScene(0);
}

}  // namespace app
