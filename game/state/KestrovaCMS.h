#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class LevelControler;

// The ad bridge: sends the plug-in's ad, loading-cover and start-interstitial requests for the
// rest of the game and receives the plug-in's ad messages on a persistent object that it names
// "KestrovaCMS", the name the plug-in addresses. Every request survives a plug-in that cannot be
// reached (its failure is logged or taken as "not ready"); every message with a missing field or
// a number that is not one changes nothing.
//
// A paid video shows on the screen it arrives in: the main menu (build index 1) refreshes its
// coins and shows the plus-coins animation, the level scene unpauses the play and shows its own;
// anywhere else the coins are paid and saved and no screen is touched. The music stops and the
// game's time stands still while a full-screen ad is up. The screens are reached through the
// scene registries and the play controller, looked up anew at every step, so a routine that
// outlives its scene finds nothing rather than a stale screen.
class KestrovaCMS : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kObjectName = "KestrovaCMS";

    // Ad placements.
    static constexpr int gameOverInterstitial = 2;
    static constexpr int gameOverInterstitial2 = 3;
    static constexpr int gameOverInterstitial3 = 4;
    static constexpr int exitInterstitial = 5;
    static constexpr std::string_view coinsVideoReward = "6";
    static constexpr int startButtonInterstitial = 8;
    static constexpr std::string_view doubleCoinsVideoReward = "9";

    // Timings of the pop-ups and coin animations.
    static constexpr float kVideoNotAvailableDelay = 1.1f;
    static constexpr float kAddCoinsShown = 2.5f;
    static constexpr const char* kDoubleCoinsDepartState = "DoubleCoinsButtonDepart";
    static constexpr float kDoubleCoinsDepartSeconds = 0.4f;
    static constexpr const char* kMenuAddCoinsPath = "LevelSelect/AnimationHolder/+CoinsHolder";
    static constexpr const char* kLevelAddCoinsPath = "ScenePrefab/Canvas/+CoinsHolder";
    static constexpr const char* kAddCoinsTextPath = "AnimationHolder/TextNumber";

    // The start interstitial the plug-in announced.
    static int START_INTERSTITIAL_ID;
    static bool startInterstitialReady;
    // What the plug-in reported about itself.
    static bool CMSinitialized;
    static bool bannerReady;
    static bool fakeLoadingReady;
    // Texts of the server-value request, set by buttons.
    static std::string optionID;
    static std::string fieldID;

    // The bridge of the loaded scenes, found on first use and cached.
    static KestrovaCMS* Instance();

    // The game-over interstitial for the player's progress: 4 once the seventh world's first
    // level is open, else 3 once the fourth world's is, else 2.
    static int GameOverInterstitialPlacement();
    // Leaving the results panel: that interstitial, except in the other-store edition.
    void ShowGameOverInterstitial();

    // ---- Requests the game sends.
    void ShowInterstitial(int id);
    void ShowStartInterstitial(int id);
    void ShowExitInterstitial(int id);
    void IsVideoRewardAvailable(int id);
    void ShowVideoReward(int id);
    void ShowChartboostAd();
    void ShowVumbleAds(int id);
    void CMSLoadingStarted();
    void CMSLoadingHidden();
    void StartInterstitialBeforeSplashFinished();
    void FlurryEvent(const std::string& eventName, const std::string& key, const std::string& parameter);

    // ---- Requests offered to the plug-in's other features; nothing in the game sends them.
    void IsInterstitialAvailable(int id);
    void IsBannerAvailable(int id);
    void ShowBanner(int id);
    void HideBanner();
    void IsVumbleAdsAvailable(int id);
    void HideVumbleAds(int id);
    void IsADreadyForActionForID(int id);
    void GetCurrentTimeFromServer();
    void GetValueFromServer(const std::string& serverOptionID, const std::string& serverFieldID);
    void GetValueFromServerByButton();
    void SetOptionIDByButton(int optionId);
    void SetFieldIDByButton(int fieldId);

    // ---- Messages from the plug-in.
    void VideoRewardStatus(const std::string& fullMessage);
    void InterstitialStatus(const std::string& fullMessage);
    void VumbleStatus(const std::string& fullMessage);
    void RegulateMusic(const std::string& status);
    void SetStartInterstitialAvailability(const std::string& message);
    void OnCMSReady(const std::string& ready);
    void BannerStatus(const std::string& status);
    void ADstatus(const std::string& fullMessage);
    void ReturnedValueFromServer(const std::string& fullMessage);
    void CurrentTime(const std::string& serverTime);
    void ShowMessage(const std::string& text);
    void FakeLoadingStatus(const std::string& status);
    void RewardPlayerAfterVideoWatched(const std::string& ignored);

    // ---- Timed routines on the bridge's persistent object.
    // 1.1 s after a "not ready" (longer than a closing pop-up refuses a new one), the scene's
    // video-not-available pop-up.
    engine::Routine ShowAppropriateVideoNotAvailablePopup();
    // "+" and the value over the screen for 2.5 s; nothing in the game starts it.
    engine::Routine ShowAddCoinsAnimationCoroutine(int coinsValue);

    // Process defaults, for tests.
    static void ResetStatics();

protected:
    void Awake() override;

private:
    enum class Screen { MainMenu, Level, Neither };
    static Screen LoadedScreen();

    // The game's own part of a rewarded-video status, once the message has been read.
    void HandleVideoReward(const std::string& status, const std::string& placement);
    void PayCoinsVideo();
    void PayDoubleCoins();
    static void Quit();

    // The results screen whose coins were doubled: one doubling per results screen.
    engine::Ref<LevelControler> doubledOn_;

    static engine::Ref<KestrovaCMS> instance;
};

}  // namespace game
