#pragma once

namespace desktop {

// Switches for the desktop's stand-ins of what only a phone has (the native plug-in, the
// mobile-ads SDK). The defaults behave like an ordinary-store phone with working ads.
struct StandInSettings {
    bool amazonEdition = false;     // "CheckAndroidStore" answers "true": the other-store edition
    bool noActivity = false;        // every plug-in request fails, as with no reachable activity
    bool videosReady = true;        // rewarded videos available; false answers "NotReady"
    bool offline = false;           // "isNetworkAvailable" answers false whatever the probe says
    int startInterstitialId = 0;    // >= 1: a start interstitial is announced with this number
    bool disableLog = false;        // the plug-in switches the game's log off
    bool cmsReady = false;          // the plug-in reports itself initialised ("OnCMSReady")
    bool doubleCoinsOffer = true;   // the double-coins video is offered on the results screen
    double adOverlaySeconds = 3;    // how long a full-screen ad stays up, in real time
    int versionCode = 0;            // 0: the game version the content address serves
    bool nativeAdsSucceed = false;  // native-ad loads succeed with a sample ad
    int nativeAdLoadMilliseconds = 1000;  // real time a successful native-ad load takes
};

}  // namespace desktop
