#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

// The ad bridge: sends the plug-in's ad, loading-cover and start-interstitial requests for the
// rest of the game and receives the plug-in's ad messages on a persistent object that it names
// "KestrovaCMS", the name the plug-in addresses. Every request survives a plug-in that cannot be
// reached (its failure is logged or taken as "not ready"); every message with a missing field or
// a number that is not one changes nothing.
//
// What a message does on the screens (coin pop-ups, the video-not-available pop-up, the
// double-coins offer) and to the music belongs to the ad behaviour built with the menus and the
// level; here each message is read, checked and acted on as far as the game's state goes.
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

    // Process defaults, for tests.
    static void ResetStatics();

protected:
    void Awake() override;

private:
    // The game's own part of a rewarded-video status, once the message has been read.
    void HandleVideoReward(const std::string& status, const std::string& placement);
    static void Quit();

    static engine::Ref<KestrovaCMS> instance;
};

}  // namespace game
