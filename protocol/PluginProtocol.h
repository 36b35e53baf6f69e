#pragma once

#include <string_view>

// The names both sides of the plug-in protocol agree on, as constants so that a typo fails to
// compile. Requests go from the game to the plug-in; messages come back to named scene objects.
namespace protocol {

// ---- Receivers of messages.
// The ad bridge renames its object to its class name.
inline constexpr std::string_view KestrovaCMSObject = "KestrovaCMS";
// The persistent objects of the splash scene carry their class names.
inline constexpr std::string_view GlobalVariablesObject = "GlobalVariables";
inline constexpr std::string_view PreloadObject = "Preload";
inline constexpr std::string_view FakeLoadingObject = "FakeLoading";

// ---- Requests made by the game.
inline constexpr std::string_view ShowInterstitial = "ShowInterstitial";
inline constexpr std::string_view ShowStartInterstitial = "ShowStartInterstitial";
inline constexpr std::string_view ShowExitInterstitial = "ShowExitInterstitial";
inline constexpr std::string_view IsVideoRewardAvailable = "IsVideoRewardAvailable";
inline constexpr std::string_view ShowVideoReward = "ShowVideoReward";
inline constexpr std::string_view ShowChartboostAd = "ShowChartboostAd";
inline constexpr std::string_view ShowVumbleAds = "ShowVumbleAds";
inline constexpr std::string_view CMSLoadingStarted = "CMSLoadingStarted";
inline constexpr std::string_view CMSLoadingHidden = "CMSLoadingHidden";
inline constexpr std::string_view StartInterstitialBeforeSplashFinished = "StartInterstitialBeforeSplashFinished";
inline constexpr std::string_view FlurryEvent = "FlurryEvent";
inline constexpr std::string_view LevelUnlockedFlurryEvent = "LevelUnlockedFlurryEvent";
inline constexpr std::string_view FlurryEventEmpty = "FlurryEventEmpty";
inline constexpr std::string_view SetApkVersionCodeNative = "SetApkVersionCodeNative";
inline constexpr std::string_view GetNativePlacementID = "GetNativePlacementID";
inline constexpr std::string_view CheckAndroidStore = "CheckAndroidStore";
inline constexpr std::string_view SetAdMobAppIdRequest = "SetAdMobAppId";
inline constexpr std::string_view IsNetworkAvailable = "isNetworkAvailable";
inline constexpr std::string_view SendNotification = "SendNotification";
inline constexpr std::string_view CancelNotification = "CancelNotification";

// Offered by the ad bridge, sent by nothing in the game.
inline constexpr std::string_view IsInterstitialAvailable = "IsInterstitialAvailable";
inline constexpr std::string_view IsBannerAvailable = "IsBannerAvailable";
inline constexpr std::string_view ShowBanner = "ShowBanner";
inline constexpr std::string_view HideBanner = "HideBanner";
inline constexpr std::string_view IsVumbleAdsAvailable = "IsVumbleAdsAvailable";
inline constexpr std::string_view HideVumbleAds = "HideVumbleAds";
inline constexpr std::string_view IsADreadyForActionForID = "IsADreadyForActionForID";
inline constexpr std::string_view GetCurrentTimeFromServer = "GetCurrentTimeFromServer";
inline constexpr std::string_view GetValueFromServer = "getValueFromServer";

// ---- Messages to the ad bridge object.
inline constexpr std::string_view VideoRewardStatus = "VideoRewardStatus";
inline constexpr std::string_view InterstitialStatus = "InterstitialStatus";
inline constexpr std::string_view VumbleStatus = "VumbleStatus";
inline constexpr std::string_view RegulateMusic = "RegulateMusic";
inline constexpr std::string_view SetStartInterstitialAvailability = "SetStartInterstitialAvailability";
inline constexpr std::string_view OnCMSReady = "OnCMSReady";
inline constexpr std::string_view BannerStatus = "BannerStatus";
inline constexpr std::string_view ADstatus = "ADstatus";
inline constexpr std::string_view ReturnedValueFromServer = "ReturnedValueFromServer";
inline constexpr std::string_view CurrentTime = "CurrentTime";
inline constexpr std::string_view ShowMessage = "ShowMessage";
inline constexpr std::string_view FakeLoadingStatus = "FakeLoadingStatus";

// ---- Messages to the GlobalVariables object.
inline constexpr std::string_view SetNativePlacementID = "SetNativePlacementID";
inline constexpr std::string_view SetPauseNativePlacementID = "SetPauseNativePlacementID";
inline constexpr std::string_view SetAndroidStore = "SetAndroidStore";
inline constexpr std::string_view SetVersionCode = "SetVersionCode";
inline constexpr std::string_view SetAdMobAppId = "SetAdMobAppId";
inline constexpr std::string_view DisableLog = "DisableLog";

// ---- Messages to the Preload object (the splash): the start interstitial is over.
inline constexpr std::string_view LoadSceneSetFakeLoading = "LoadSceneSetFakeLoading";

// ---- Message texts.
inline constexpr std::string_view MusicOff = "off";
inline constexpr std::string_view MusicOn = "on";
inline constexpr std::string_view StatusReady = "Ready";
inline constexpr std::string_view StatusNotReady = "NotReady";
inline constexpr std::string_view StatusStarted = "Started";
inline constexpr std::string_view StatusEnded = "Ended";
inline constexpr std::string_view StatusReward = "Reward";

}  // namespace protocol
