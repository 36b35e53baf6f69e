#pragma once

#include "engine/core/Component.h"

namespace game {

// The splash screen. Here is its hand-over to the main menu, which the plug-in also calls by
// name when a start interstitial is over; the splash's bar and waits come with the splash.
class Preload : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kMainMenuScene = "MainMenu";

    // Arms the loading cover, tells the plug-in that the splash is ending, and loads the main
    // menu, which replaces the splash.
    void LoadSceneSetFakeLoading();
};

}  // namespace game
