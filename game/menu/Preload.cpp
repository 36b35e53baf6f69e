/*
 * Runs the splash from its first frame to the loading of the main menu. Start launches one
 * routine, which fills the bar from the catalogue's progress and then either waits for the
 * plug-in's interstitial or goes straight on. Both ways end in LoadSceneSetFakeLoading, where
 * handedOver_ lets just one call through.
 */
#include "game/menu/Preload.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/menu/CrossPromotion.h"
#include "game/state/FakeLoading.h"
#include "game/state/KestrovaCMS.h"
#include "protocol/PluginProtocol.h"

namespace game {

// The names registered here are what messages and StartCoroutine find the methods by.
const engine::ClassTable& Preload::StaticTable() {
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method(protocol::LoadSceneSetFakeLoading, &Preload::LoadSceneSetFakeLoading)
            .Coroutine(kLoadSceneRoutine);
    return table;
}

void Preload::Start() {
    if (engine::GameObject* bar = engine::Engine::Current().Find(kProgressBarPath))
        progressBar = bar->GetComponent<engine::Image>();
    if (!progressBar) engine::Log::Warning("Preload: no progress bar at Loading/Loading; the splash runs without one");
    StartCoroutine(kLoadSceneRoutine);
}

void Preload::SetFill(float amount) {
    if (engine::Image* bar = progressBar.get()) bar->SetFillAmount(amount);
}

engine::Routine Preload::LoadScene() {
    co_await engine::WaitForSeconds{kFirstWait};
    // Counts only time spent in the loop below, so a catalogue that is ready at once leaves it at
    // 0.
    float timeLoading = 0;
    while (CrossPromotion::progress < 1) {
        SetFill(CrossPromotion::progress);
        timeLoading += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // A bar that filled too fast to be seen is run again from 0: steps of 0.02 take about 50
    // frames.
    if (timeLoading < kQuickCatalogue && CrossPromotion::loadingFinished) {
        float fill = 0;
        SetFill(fill);
        while (fill < 1) {
            // The cap makes the last step land on 1, which ends the loop.
            fill = std::min(1.0f, fill + kRefillStep);
            SetFill(fill);
            co_await engine::NextFrame{};
        }
    }
    SetFill(1);
    co_await engine::WaitForSeconds{kLastWait};

    KestrovaCMS* cms = KestrovaCMS::Instance();
    if (KestrovaCMS::startInterstitialReady && cms) {
        cms->ShowStartInterstitial(KestrovaCMS::START_INTERSTITIAL_ID);
        // The fallback is for a plug-in that never answers: real time counts only while no
        // full-screen ad holds the game's time (the plug-in's "off"), so the menu never loads
        // under an ad that is still showing.
        float waited = 0;
        // The hand-back sets handedOver_ from outside this routine, so the flag is looked at anew
        // each frame.
        while (!handedOver_ && waited < kStartInterstitialTimeout) {
            co_await engine::NextFrame{};
            if (engine::Time::timeScale() != 0) waited += engine::Time::unscaledDeltaTime();
        }
        if (!handedOver_) {
            engine::Log::Warning("Preload: the start interstitial never handed back; going on to the main menu");
            LoadSceneSetFakeLoading();
        }
        co_return;
    }
    LoadSceneSetFakeLoading();
}

void Preload::LoadSceneSetFakeLoading() {
    if (handedOver_) return;
    // Set before the calls below, so that a second call arriving during them returns at once.
    handedOver_ = true;
    FakeLoading::showFakeLoading = true;
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) {
        cms->CMSLoadingHidden();
        cms->StartInterstitialBeforeSplashFinished();
    } else {
        engine::Log::Warning("No ad bridge: the plug-in is not told that the splash ends");
    }
    std::string error;
    if (!engine::Engine::Current().LoadScene(kMainMenuScene, &error))
        engine::Log::Error(std::string("Can't load scene: ") + error);
}

}  // namespace game
