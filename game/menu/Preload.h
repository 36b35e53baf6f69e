#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"

namespace game {

// The splash screen: its bar follows the cross-promotion catalogue's progress, then the splash
// hands over to the plug-in's start interstitial or, when none is announced, to the main menu.
class Preload : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kMainMenuScene = "MainMenu";
    static constexpr const char* kProgressBarPath = "Loading/Loading";

    static constexpr float kFirstWait = 0.5f;
    // A catalogue ready within this much waiting is shown filling the bar anyway.
    static constexpr float kQuickCatalogue = 1.0f;
    static constexpr float kRefillStep = 0.02f;
    static constexpr float kLastWait = 0.2f;
    // The plug-in is expected to hand back after its start interstitial; one that never does
    // must not leave the player on the splash for good.
    static constexpr float kStartInterstitialTimeout = 10.0f;

    engine::Ref<engine::Image> progressBar;

    // Arms the loading cover, tells the plug-in that the splash is ending, and loads the main
    // menu, which replaces the splash. Acts on the first call only: the plug-in's hand-back and
    // the time-out may both arrive.
    void LoadSceneSetFakeLoading();

    engine::Routine LoadScene();

    bool handedOver() const { return handedOver_; }

protected:
    void Start() override;

private:
    void SetFill(float amount);
    bool handedOver_ = false;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kLoadSceneRoutine = engine::Named("LoadScene", &Preload::LoadScene);
};

}  // namespace game
