/*
 * Passes the game's requests about ads, banners, server values and events to the Android plug-in,
 * and acts on the plug-in's text messages. Requests leave through NativeRequests and return at
 * once; the answers come in later as separate messages, delivered by name to the methods
 * registered in the class table. The longest path is the rewarded video: the game asks if one is
 * available, the status message goes to HandleVideoReward, and a reward status pays coins, saves
 * them and updates the screen that is loaded. Which screen that is gets worked out afresh each
 * time, because this object outlives scene changes. Readiness flags and the chosen server-value
 * ids are static, shared by the whole process.
 */
#include "game/state/KestrovaCMS.h"

#include "engine/animation/Animator.h"
#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Text.h"
#include "engine/text/Numbers.h"
#include "game/state/CachedLookup.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelPlayController.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MainMenuController.h"
#include "game/state/MenuManager.h"
#include "game/state/NativeMessageText.h"
#include "game/state/NativeRequests.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"
#include "protocol/PluginProtocol.h"

namespace game {

// Holds the last start-interstitial number of 1 or more that the plug-in sent. It keeps that
// number after the ad is withdrawn, so startInterstitialReady has to be read before this value is
// used.
int KestrovaCMS::START_INTERSTITIAL_ID = -1;
bool KestrovaCMS::startInterstitialReady = false;
bool KestrovaCMS::CMSinitialized = false;
bool KestrovaCMS::bannerReady = false;
bool KestrovaCMS::fakeLoadingReady = false;
std::string KestrovaCMS::optionID;
std::string KestrovaCMS::fieldID;
engine::Ref<KestrovaCMS> KestrovaCMS::instance;

namespace {

constexpr const char* kContactError = "Error Contacting Android!";

// Plug-in arguments are text, so numbers are formatted here before they are sent. The same text
// form is used to compare placements in incoming messages.
std::string Number(int value) { return engine::FormatInt(value); }

// Sends a request whose only failure action is the common log line.
void SendOrLog(std::string_view method, const engine::PluginArgs& args = {}) {
    // The result of Send is the only sign of failure used here. A request that could not be sent
    // is logged and dropped, not queued or retried.
    if (!NativeRequests::Send(method, args)) engine::Log::Warning(kContactError);
}

}  // namespace

// Maps message names to methods. The protocol constants and the quoted names are what outside
// callers use, so renaming a C++ method must leave its name in this table unchanged, and a new
// message needs an entry here before it can be delivered by name.
const engine::ClassTable& KestrovaCMS::StaticTable() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method(protocol::VideoRewardStatus, &KestrovaCMS::VideoRewardStatus)
            .Method(protocol::InterstitialStatus, &KestrovaCMS::InterstitialStatus)
            .Method(protocol::VumbleStatus, &KestrovaCMS::VumbleStatus)
            .Method(protocol::RegulateMusic, &KestrovaCMS::RegulateMusic)
            .Method(protocol::SetStartInterstitialAvailability, &KestrovaCMS::SetStartInterstitialAvailability)
            .Method(protocol::OnCMSReady, &KestrovaCMS::OnCMSReady)
            .Method(protocol::BannerStatus, &KestrovaCMS::BannerStatus)
            .Method(protocol::ADstatus, &KestrovaCMS::ADstatus)
            .Method(protocol::ReturnedValueFromServer, &KestrovaCMS::ReturnedValueFromServer)
            .Method(protocol::CurrentTime, &KestrovaCMS::CurrentTime)
            .Method(protocol::ShowMessage, &KestrovaCMS::ShowMessage)
            .Method(protocol::FakeLoadingStatus, &KestrovaCMS::FakeLoadingStatus)
            .Method("RewardPlayerAfterVideoWatched", &KestrovaCMS::RewardPlayerAfterVideoWatched)
            // Buttons of the server-value request.
            .Method("SetOptionIDByButton", &KestrovaCMS::SetOptionIDByButton)
            .Method("SetFieldIDByButton", &KestrovaCMS::SetFieldIDByButton)
            .Method("GetValueFromServerByButton", &KestrovaCMS::GetValueFromServerByButton)
            .Coroutine("ShowAppropriateVideoNotAvailablePopup", &KestrovaCMS::ShowAppropriateVideoNotAvailablePopup)
            .Coroutine("ShowAddCoinsAnimationCoroutine", &KestrovaCMS::ShowAddCoinsAnimationCoroutine);
    return table;
}

KestrovaCMS* KestrovaCMS::Instance() {
    return CachedLookup(instance);
}

// Puts each static defined above back to its starting value. A new static needs a line here too,
// or its value leaks from one test into the next.
void KestrovaCMS::ResetStatics() {
    START_INTERSTITIAL_ID = -1;
    startInterstitialReady = false;
    CMSinitialized = bannerReady = fakeLoadingReady = false;
    optionID.clear();
    fieldID.clear();
    instance = nullptr;
}

void KestrovaCMS::Awake() {
    // The plug-in addresses its ad messages by this name, whatever the scene called the object.
    gameObject()->SetName(std::string(kObjectName));
    // Keeps the object through scene loads, so an answer that arrives after the menu has given way
    // to a level still finds its receiver. Without a current engine the step is skipped.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
}

// Decides which screen's objects an answer may touch. The menu is recognised by its build index
// and tested first, so level objects that still exist while the menu is active do not turn the
// result into Level. With no active scene the level test still runs, and Neither is what remains.
KestrovaCMS::Screen KestrovaCMS::LoadedScreen() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    const engine::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (scene && scene->buildIndex() == MenuManager::kMainMenuBuildIndex) return Screen::MainMenu;
    // Any other scene counts as the level scene when it has the level's screens.
    if (LevelPlayController::gameplayManager || LevelControler::Instance()) return Screen::Level;
    return Screen::Neither;
}

// Picks the placement by how far the player has come. A world counts as open when the star entry
// of its first level is 0 or more; a world that is missing from the table or has no levels counts
// as closed. World 6 must be tested before world 3, since a player with both open would otherwise
// get the earlier placement. Example: with levelStars[3][0] at 0 and levelStars[6][0] at -1, the
// first test fails, the second passes, and gameOverInterstitial2 is returned.
int KestrovaCMS::GameOverInterstitialPlacement() {
    auto open = [](size_t world) {
        const auto& stars = GlobalVariables::state.levels.levelStars;
        return stars.size() > world && !stars[world].empty() && stars[world][0] >= 0;
    };
    if (open(6)) return gameOverInterstitial3;
    if (open(3)) return gameOverInterstitial2;
    return gameOverInterstitial;
}

void KestrovaCMS::ShowGameOverInterstitial() {
    // Returns before the placement is worked out, so on that platform no request is sent and no
    // failure is logged.
    if (GlobalVariables::state.platform.isAmazon) return;
    ShowInterstitial(GameOverInterstitialPlacement());
}

// Prefers the application services and falls back to the engine's own quit request. With neither
// present the call does nothing, so callers must not count on the code after it being unreachable.
void KestrovaCMS::Quit() {
    if (engine::AppServices* app = engine::AppServices::Current())
        app->Quit();
    else if (engine::Engine* engine = engine::Engine::TryCurrent())
        engine->RequestQuit();
}

// ---- Requests.

void KestrovaCMS::ShowInterstitial(int id) {
    if (!NativeRequests::Send(protocol::ShowInterstitial, {Number(id)}))
        engine::Log::Warning("ShowInterstitial:   " + Number(id));
}

void KestrovaCMS::ShowStartInterstitial(int id) {
    if (!NativeRequests::Send(protocol::ShowStartInterstitial, {Number(id)}))
        engine::Log::Warning("ShowStartInterstitial:   " + Number(id));
}

void KestrovaCMS::ShowExitInterstitial(int id) { SendOrLog(protocol::ShowExitInterstitial, {Number(id)}); }

// Only asks. The answer normally comes later through VideoRewardStatus, but when the request
// cannot be sent HandleVideoReward runs before this method returns, so a caller must expect the
// offer pop-up to be closed during the call.
void KestrovaCMS::IsVideoRewardAvailable(int id) {
    if (NativeRequests::Send(protocol::IsVideoRewardAvailable, {Number(id)})) return;
    // No plug-in means no video: the player gets the not-available answer instead of silence.
    HandleVideoReward(std::string(protocol::StatusNotReady), Number(id));
    engine::Log::Warning(kContactError);
}

void KestrovaCMS::ShowVideoReward(int id) { SendOrLog(protocol::ShowVideoReward, {Number(id)}); }
void KestrovaCMS::ShowChartboostAd() { SendOrLog(protocol::ShowChartboostAd); }
void KestrovaCMS::ShowVumbleAds(int id) { SendOrLog(protocol::ShowVumbleAds, {Number(id)}); }
void KestrovaCMS::CMSLoadingStarted() { SendOrLog(protocol::CMSLoadingStarted); }
void KestrovaCMS::CMSLoadingHidden() { SendOrLog(protocol::CMSLoadingHidden); }
void KestrovaCMS::StartInterstitialBeforeSplashFinished() { SendOrLog(protocol::StartInterstitialBeforeSplashFinished); }

void KestrovaCMS::FlurryEvent(const std::string& eventName, const std::string& key, const std::string& parameter) {
    // The three parts travel as one argument joined by #: "Level", "World" and "3" become
    // "Level#World#3". The result of Send is ignored, so a lost event leaves no log line here.
    NativeRequests::Send(protocol::FlurryEvent, {eventName + "#" + key + "#" + parameter});
}

// Normally the decision to close the game falls in InterstitialStatus. If the question cannot be
// sent, no answer will come, so the game closes right here. This happens for any id, not just the
// exit placement, so call it only where closing the game is acceptable.
void KestrovaCMS::IsInterstitialAvailable(int id) {
    if (NativeRequests::Send(protocol::IsInterstitialAvailable, {Number(id)})) return;
    Quit();
    engine::Log::Warning("IsInterstitialAvailable:   " + Number(id));
}

void KestrovaCMS::IsBannerAvailable(int id) { SendOrLog(protocol::IsBannerAvailable, {Number(id)}); }
void KestrovaCMS::ShowBanner(int id) { SendOrLog(protocol::ShowBanner, {Number(id)}); }
void KestrovaCMS::HideBanner() { SendOrLog(protocol::HideBanner); }
void KestrovaCMS::IsVumbleAdsAvailable(int id) { SendOrLog(protocol::IsVumbleAdsAvailable, {Number(id)}); }
void KestrovaCMS::HideVumbleAds(int id) { SendOrLog(protocol::HideVumbleAds, {Number(id)}); }
void KestrovaCMS::IsADreadyForActionForID(int id) { SendOrLog(protocol::IsADreadyForActionForID, {Number(id)}); }
void KestrovaCMS::GetCurrentTimeFromServer() { SendOrLog(protocol::GetCurrentTimeFromServer); }

// The option goes first and the field second. The reply arrives in ReturnedValueFromServer, which
// puts the value in front of these two.
void KestrovaCMS::GetValueFromServer(const std::string& serverOptionID, const std::string& serverFieldID) {
    SendOrLog(protocol::GetValueFromServer, {serverOptionID, serverFieldID});
}

// Sends whatever the two setters below stored last, so both have to run before the first request.
// The ids are static and stay set for later requests until a setter replaces them.
void KestrovaCMS::GetValueFromServerByButton() { GetValueFromServer(optionID, fieldID); }
void KestrovaCMS::SetOptionIDByButton(int optionId) { optionID = Number(optionId); }
void KestrovaCMS::SetFieldIDByButton(int fieldId) { fieldID = Number(fieldId); }

// ---- Messages.

void KestrovaCMS::VideoRewardStatus(const std::string& fullMessage) {
    // The message is noted before it is parsed, as in the other handlers, so text that is then
    // ignored as malformed has still been noted.
    NativeRequests::NoteMessage(kObjectName, protocol::VideoRewardStatus, fullMessage);
    const auto message = NativeMessageText::ReadStatusAndNumber(fullMessage);
    if (!message) {
        engine::Log::Warning("VideoRewardStatus \"" + fullMessage + "\" has no status and placement; ignored");
        return;
    }
    HandleVideoReward(message->status, message->number);
}

// Reached from VideoRewardStatus and from a request that could not be sent. The placement chooses
// the offer and the status chooses the step. Started and ended only write to the log; payment
// hangs on the reward status alone, so a video that ends without it pays nothing. An unknown
// placement or status changes nothing.
void KestrovaCMS::HandleVideoReward(const std::string& status, const std::string& placement) {
    if (placement == coinsVideoReward) {
        if (status == protocol::StatusReady) {
            engine::Log::Info("VIDEO IS READY ID " + placement);
            // For this placement a ready answer starts the video at once, because the player has
            // already accepted the offer. coinsVideoReward must spell a whole number: the parsed
            // result is used without a test.
            ShowVideoReward(*engine::ParseInt(coinsVideoReward));
        } else if (status == protocol::StatusNotReady) {
            // The offer goes at once; the notice follows once the offer has finished closing.
            switch (LoadedScreen()) {
                case Screen::MainMenu:
                    if (LevelSelectControler* menu = LevelSelectControler::Instance(); menu && menu->menuManager)
                        menu->menuManager->ClosePopUpMenu(menu->watchVideoPopup.get());
                    break;
                case Screen::Level: {
                    LevelControler* level = LevelControler::Instance();
                    LevelPlayController* play = LevelPlayController::gameplayManager.get();
                    if (level && play && play->menuManager) play->menuManager->ClosePopUpMenu(level->watchVideoPanel.get());
                    break;
                }
                case Screen::Neither:
                    break;
            }
            StartCoroutine(ShowAppropriateVideoNotAvailablePopup());
            engine::Log::Info("VIDEO IS NOT READY ID " + placement);
        } else if (status == protocol::StatusStarted) {
            engine::Log::Info("VIDEO AD STARTED");
        } else if (status == protocol::StatusEnded) {
            engine::Log::Info("VIDEO AD ENDED");
        } else if (status == protocol::StatusReward) {
            engine::Log::Info("VIDEO AD REWARD");
            PayCoinsVideo();
        } else {
            engine::Log::Info("Losa poruka prosledjena VideoADAlert-u za ID: " + placement);
        }
    } else if (placement == doubleCoinsVideoReward) {
        if (status == protocol::StatusReady) {
            engine::Log::Info("VIDEO IS READY ID " + placement);
            // Ready does not start this video; it only brings up the offer in the level's results.
            // On other screens there is no such offer, and the answer ends with the log line.
            if (LoadedScreen() == Screen::Level)
                if (LevelControler* level = LevelControler::Instance(); level && level->doubleCoinsInterfaceHolder) {
                    // A video that became ready again after this play's coins were doubled must not
                    // bring back an offer that would pay nothing.
                    if (doubledOn_ == level)
                        engine::Log::Info("The coins of this play were doubled already; the offer stays away");
                    else
                        level->doubleCoinsInterfaceHolder->SetActive(true);
                }
        } else if (status == protocol::StatusNotReady) {
            // Unlike the coins placement, no notice is shown and no pop-up is closed here.
            engine::Log::Info("VIDEO IS NOT READY ID " + placement);
        } else if (status == protocol::StatusStarted) {
            engine::Log::Info("VIDEO AD STARTED");
        } else if (status == protocol::StatusEnded) {
            engine::Log::Info("VIDEO AD ENDED");
        } else if (status == protocol::StatusReward) {
            engine::Log::Info("VIDEO AD REWARD");
            PayDoubleCoins();
        } else {
            engine::Log::Info("Losa poruka prosledjena VideoADAlert-u za ID: " + placement);
        }
    } else {
        engine::Log::Info("Lose prosledjen ID " + placement + " VideoADAlert-u");
    }
}

// Adds the fixed reward from the configuration to the total and then refreshes whichever screen is
// loaded. With 100 coins and a reward of 50, 150 is stored before any pop-up or label is touched.
// The screen objects are tested one by one, so a missing one costs only its own update and not the
// payment.
void KestrovaCMS::PayCoinsVideo() {
    // The coins are the player's whatever the screen: paid and saved first.
    GlobalVariables::state.progress.coins += GlobalVariables::state.configuration.coinsForWatchedVideo;
    engine::PlayerPrefs::SetInt(prefs::kCoins, GlobalVariables::state.progress.coins);
    engine::PlayerPrefs::Save();
    switch (LoadedScreen()) {
        case Screen::MainMenu: {
            if (LevelSelectControler* menu = LevelSelectControler::Instance()) {
                if (menu->menuManager) menu->menuManager->ClosePopUpMenu(menu->watchVideoPopup.get());
                if (menu->coinsNumber) menu->coinsNumber->SetText(Number(GlobalVariables::state.progress.coins));
            }
            if (MainMenuController* controller = MainMenuController::levelSelectManager.get()) {
                StartCoroutine(controller->ShowPlusCoinsAnimation());
                controller->ShowCurrentLevelNativeAd();
            }
            break;
        }
        case Screen::Level: {
            LevelControler* level = LevelControler::Instance();
            LevelPlayController* play = LevelPlayController::gameplayManager.get();
            if (play) {
                if (level && play->menuManager) play->menuManager->ClosePopUpMenu(level->watchVideoPanel.get());
                StartCoroutine(play->ShowPlusCoinsAnimation());
                play->UnpauseGameAfterWatchedVideo();
            } else {
                // LoadedScreen also answers Level when only the LevelControler exists. This
                // animation is called on the class, so it needs no play controller, and there is
                // none here to unpause.
                StartCoroutine(LevelPlayController::PlusCoinsAnimation());
            }
            break;
        }
        case Screen::Neither:
            // The coins are already saved at this point; what is skipped is the analytics event
            // and the sound.
            return;
    }
    GlobalVariables::FlurryEvent("VideoRewardClicked");
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_AddCoins();
}

// Pays the coins collected in this play a second time, at most once in a row for the same
// LevelControler. Example: 40 coins were collected and the results have already brought the total
// to 540; this adds 40 for 580, while the labels show "+80" and "80", the play's whole earnings.
void KestrovaCMS::PayDoubleCoins() {
    LevelControler* level = LoadedScreen() == Screen::Level ? LevelControler::Instance() : nullptr;
    LevelPlayController* play = LevelPlayController::gameplayManager.get();
    // Both objects are needed: the play controller holds the amount, and the LevelControler
    // identifies the play that has been doubled.
    if (!level || !play) {
        engine::Log::Info("Double coins outside a level's results; nothing paid");
        return;
    }
    if (doubledOn_ == level) {
        engine::Log::Warning("The coins of this play were doubled already; the second reward is not paid");
        return;
    }
    // Recorded before the payment. HandleVideoReward reads the same mark to keep the offer hidden,
    // so the two tests must go on using the same object.
    doubledOn_ = level;
    // The results have paid the play's coins once; this is the second time.
    const int collected = play->coinsCollected;
    GlobalVariables::state.progress.coins += collected;
    engine::PlayerPrefs::SetInt(prefs::kCoins, GlobalVariables::state.progress.coins);
    engine::PlayerPrefs::Save();
    if (engine::GameObject* offer = level->doubleCoinsInterfaceHolder.get()) {
        if (auto* animator = offer->GetComponent<engine::Animator>()) animator->Play(kDoubleCoinsDepartState, 0, 0);
        // Gone once it has left, so nothing that shows the results panel again brings it back.
        StartCoroutine([](engine::Ref<engine::GameObject> leaving) -> engine::Routine {
            // The offer is passed as a parameter and not captured. Parameters are copied into the
            // coroutine's frame, while captures live in the lambda object, which is destroyed as
            // soon as the StartCoroutine statement ends, long before this wait is over.
            co_await engine::WaitForSeconds{kDoubleCoinsDepartSeconds};
            // Tested again after the wait, since the level and its offer can be gone by then.
            if (leaving) leaving->SetActive(false);
        }(engine::Ref<engine::GameObject>(offer)));
    }
    if (level->plusCoinsHolder) level->plusCoinsHolder->SetActive(true);
    if (level->plusCoinsTextHolder) level->plusCoinsTextHolder->SetText("+" + Number(2 * collected));
    if (level->levelFinishedCoinsRewardText) level->levelFinishedCoinsRewardText->SetText(Number(2 * collected));
    GlobalVariables::FlurryEvent("DoubleCoinsVideoRewardClicked");
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_AddCoins();
}

engine::Routine KestrovaCMS::ShowAppropriateVideoNotAvailablePopup() {
    co_await engine::WaitForSeconds{kVideoNotAvailableDelay};
    // Asked again after the wait and not taken over from the caller, because the scene can change
    // in between; the notice then belongs to the new screen, or is left out.
    switch (LoadedScreen()) {
        case Screen::MainMenu:
            // A pop-up that fails to open is only logged here, as the menu has no paused play to
            // set going again.
            if (LevelSelectControler* menu = LevelSelectControler::Instance(); menu && menu->menuManager)
                if (!menu->menuManager->ShowPopUpMenu(menu->videoNotAvailablePopup.get()))
                    engine::Log::Info("The video-not-available pop-up could not open");
            break;
        case Screen::Level: {
            LevelControler* level = LevelControler::Instance();
            LevelPlayController* play = LevelPlayController::gameplayManager.get();
            if (!level || !play || !play->menuManager) break;
            if (!play->menuManager->ShowPopUpMenu(level->videoNotAvailablePanel.get())) {
                // The offer paused the play for its answer; a notice that cannot show must not
                // leave it paused with nothing on screen to end the pause.
                engine::Log::Info("The video-not-available pop-up could not open; the play goes on");
                play->UnpauseGameAfterWatchedVideo();
            }
            break;
        }
        case Screen::Neither:
            break;
    }
}

// Only displays; it neither pays nor saves. The caller must have added coinsValue to the total
// first. Example: with coinsValue 50 and a stored total of 150, the holder reads "+50" and the
// menu's counter 150.
engine::Routine KestrovaCMS::ShowAddCoinsAnimationCoroutine(int coinsValue) {
    engine::Engine& engine = engine::Engine::Current();
    const bool inMenu = LoadedScreen() == Screen::MainMenu;
    // The holders wait inactive until they are shown.
    engine::GameObject* found = engine.FindIncludingInactive(kMenuAddCoinsPath);
    // The menu's holder is tried first and the level's only if that is not found. With neither,
    // the counter and the sound still go ahead.
    if (!found) found = engine.FindIncludingInactive(kLevelAddCoinsPath);
    // Held as a Ref rather than the raw pointer, because it is used again after the wait, when the
    // scene may have changed.
    const engine::Ref<engine::GameObject> holder = found;
    if (holder) {
        holder->SetActive(true);
        if (engine::GameObject* text = holder->Find(kAddCoinsTextPath))
            if (auto* label = text->GetComponent<engine::Text>()) label->SetText("+" + Number(coinsValue));
    }
    if (inMenu)
        if (LevelSelectControler* menu = LevelSelectControler::Instance(); menu && menu->coinsNumber)
            menu->coinsNumber->SetText(Number(GlobalVariables::state.progress.coins));
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_AddCoins();
    co_await engine::WaitForSeconds{kAddCoinsShown};
    if (holder) holder->SetActive(false);
}

// A ready answer is only logged; nothing here shows the ad. Not ready matters for one placement:
// its text is compared with that of exitInterstitial, and an answer for another placement leaves
// the game running.
void KestrovaCMS::InterstitialStatus(const std::string& fullMessage) {
    NativeRequests::NoteMessage(kObjectName, protocol::InterstitialStatus, fullMessage);
    const auto message = NativeMessageText::ReadStatusAndNumber(fullMessage);
    if (!message) {
        engine::Log::Warning("InterstitialStatus \"" + fullMessage + "\" has no status and placement; ignored");
        return;
    }
    if (message->status == protocol::StatusReady) {
        engine::Log::Info("Interstitial sa ID-jem: " + message->number + " je dostupan");
    } else if (message->status == protocol::StatusNotReady) {
        // The quit button waits for this answer: without an exit ad the game simply closes.
        if (message->number == Number(exitInterstitial)) Quit();
        engine::Log::Info("Interstitial sa ID-jem: " + message->number + " nije dostupan");
    } else {
        engine::Log::Info("GRESKA. Lose prosledjena poruka f-ji InterstitialStatus");
    }
}

// A ready answer shows the ad straight away, without a further request from the game. The parsed
// value goes into the request and the original text into the log. A status other than ready or not
// ready is dropped without a log line of its own.
void KestrovaCMS::VumbleStatus(const std::string& fullMessage) {
    NativeRequests::NoteMessage(kObjectName, protocol::VumbleStatus, fullMessage);
    const auto message = NativeMessageText::ReadStatusAndNumber(fullMessage);
    if (!message) {
        engine::Log::Warning("VumbleStatus \"" + fullMessage + "\" has no status and ad number; ignored");
        return;
    }
    if (message->status == protocol::StatusReady) {
        engine::Log::Info("VumbleAd sa ID-jem: " + message->number + " je dostupan");
        ShowVumbleAds(message->value);
    } else if (message->status == protocol::StatusNotReady) {
        engine::Log::Info("VumbleAd sa ID-jem: " + message->number + " nije dostupan");
    }
}

void KestrovaCMS::RegulateMusic(const std::string& status) {
    NativeRequests::NoteMessage(kObjectName, protocol::RegulateMusic, status);
    // Time stands still while a full-screen ad is up, so nothing of the play runs on behind it;
    // the music of the scene stops first and starts again once time runs.
    SoundManager* sound = SoundManager::Instance();
    // Time is switched with or without a sound manager; only the music depends on one. Text that
    // matches neither message changes nothing.
    if (status == protocol::MusicOff) {
        if (sound) sound->StopMusicOfLoadedScene();
        engine::Time::SetTimeScale(0);
    } else if (status == protocol::MusicOn) {
        engine::Time::SetTimeScale(1);
        if (sound) sound->PlayMusicOfLoadedScene();
    }
}

// A number of 1 or more is stored and marks the ad ready; a smaller one withdraws it. Example: "7"
// stores 7 and sets the flag, and a following "0" clears the flag but leaves 7 in place. Text that
// is not a number changes neither.
void KestrovaCMS::SetStartInterstitialAvailability(const std::string& message) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetStartInterstitialAvailability, message);
    const auto id = engine::ParseInt(message);
    if (!id) {
        engine::Log::Warning("SetStartInterstitialAvailability \"" + message + "\" is not a number; ignored");
        return;
    }
    if (*id < 1) {
        startInterstitialReady = false;  // withdrawn; the last number stays
    } else {
        START_INTERSTITIAL_ID = *id;
        startInterstitialReady = true;
    }
}

void KestrovaCMS::OnCMSReady(const std::string& ready) {
    NativeRequests::NoteMessage(kObjectName, protocol::OnCMSReady, ready);
    // The match is exact: "True" or "1" counts as a malformed message and leaves the flag as it
    // was.
    if (ready == "true") {
        CMSinitialized = true;
        engine::Log::Info("CMS je inicijalizovan :)");
    } else if (ready == "false") {
        CMSinitialized = false;
        engine::Log::Info("Doslo je do greske, CMS jos uvek nije inicijalizovan!");
    } else {
        engine::Log::Info("GRESKA. Lose prosledjena poruka f-ji OnCMSReady");
    }
}

void KestrovaCMS::BannerStatus(const std::string& status) {
    NativeRequests::NoteMessage(kObjectName, protocol::BannerStatus, status);
    if (status == protocol::StatusReady) {
        bannerReady = true;
        engine::Log::Info("BANNER READY");
    } else if (status == protocol::StatusNotReady) {
        engine::Log::Info("BANNER UNAVAILABLE");
    } else {
        engine::Log::Info("GRESKA. Lose prosledjena poruka f-ji BannerStatus");
    }
}

// Reports to the log only; no flag changes and no ad is started by this answer.
void KestrovaCMS::ADstatus(const std::string& fullMessage) {
    NativeRequests::NoteMessage(kObjectName, protocol::ADstatus, fullMessage);
    const auto message = NativeMessageText::ReadStatusAndNumber(fullMessage);
    if (!message) {
        engine::Log::Warning("ADstatus \"" + fullMessage + "\" has no status and ad number; ignored");
        return;
    }
    if (message->status == protocol::StatusReady)
        engine::Log::Info("Reklama sa ID: " + message->number + " je spremna");
    else if (message->status == protocol::StatusNotReady)
        engine::Log::Info("Reklama sa ID: " + message->number + " nije spremna");
    else
        engine::Log::Info("GRESKA. Lose prosledjena poruka f-ji ADstatus");
}

void KestrovaCMS::ReturnedValueFromServer(const std::string& fullMessage) {
    NativeRequests::NoteMessage(kObjectName, protocol::ReturnedValueFromServer, fullMessage);
    // Three fields are required, in the order value, option, field. Without them the message is
    // dropped before any field is read.
    const auto fields = NativeMessageText::ReadFields(fullMessage, 3);
    if (!fields) {
        engine::Log::Warning("ReturnedValueFromServer \"" + fullMessage +
                             "\" needs a value, an option and a field; ignored");
        return;
    }
    const std::string& value = (*fields)[0];
    const std::string& option = (*fields)[1];
    const std::string& field = (*fields)[2];
    // The option is checked before the field, so when both differ only the option is reported.
    // Example: option "10" with field "84" passes the first test and is logged as a wrong field.
    // The value itself is written to the log and not stored.
    if (option != "10")
        engine::Log::Info("GRESKA. Lose prosledjena option_ID f-ji ReturnedValueFromServer iz Native dela");
    else if (field != "83")
        engine::Log::Info("GRESKA. Lose prosledjena field_ID f-ji ReturnedValueFromServer iz Native dela");
    else
        engine::Log::Info("Procitana vrednost sa servera je: " + value + " , za optionID: " + option +
                          " , za fieldID: " + field);
}

// The time is logged as the text received; it is neither parsed nor kept.
void KestrovaCMS::CurrentTime(const std::string& serverTime) {
    NativeRequests::NoteMessage(kObjectName, protocol::CurrentTime, serverTime);
    engine::Log::Info("Trenutno vreme na serveru je: " + serverTime);
}

void KestrovaCMS::ShowMessage(const std::string& text) {
    NativeRequests::NoteMessage(kObjectName, protocol::ShowMessage, text);
    engine::Log::Info("showMessage " + text);
}

void KestrovaCMS::FakeLoadingStatus(const std::string& status) {
    NativeRequests::NoteMessage(kObjectName, protocol::FakeLoadingStatus, status);
    // Another status leaves the flag alone, so once set it is not taken back by a later message.
    if (status == protocol::StatusReady) fakeLoadingReady = true;
}

// Pays nothing. Coins for a watched video come from the reward status in HandleVideoReward, so a
// payment added here could count the same video twice.
void KestrovaCMS::RewardPlayerAfterVideoWatched(const std::string& ignored) {
    NativeRequests::NoteMessage(kObjectName, "RewardPlayerAfterVideoWatched", ignored);
}

}  // namespace game
