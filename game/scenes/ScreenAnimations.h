#pragma once

#include "engine/animation/AnimatorController.h"

namespace game {

// The animations of the game's screens, as controllers shared by every object that plays them.
// Their lengths are made to fit the menu manager's timings: a screen opens and closes within
// 0.54 s (the shortest overlap), a pop-up within its 1 s; the curtains arrive within the menu's
// 2 s and the level's 1.1 s hold and depart in 0.8 s (2.9 s for the level's start with its
// "Ready" and "Go").
class ScreenAnimations {
public:
    // Length of a screen's opening and closing, and of a pop-up's.
    static constexpr float kScreenSeconds = 0.45f;
    static constexpr float kPopUpOpenSeconds = 0.35f;
    static constexpr float kPopUpCloseSeconds = 0.3f;
    static constexpr float kCurtainArriveSeconds = 0.7f;
    static constexpr float kCurtainDepartSeconds = 0.8f;
    static constexpr float kLevelStartSeconds = 2.9f;
    static constexpr float kTipsArriveSeconds = 0.6f;
    static constexpr float kCurtainHalfWidth = 960;

    // What the animations need of the engine and the game (the fade of a whole screen); call
    // once at start, more calls change nothing.
    static void Install();

    // A full screen ("IsOpen"): fades its canvas group and settles its "AnimationHolder".
    static engine::ControllerRef Screen();
    // A pop-up ("IsOpen"): fades in with its shade and pops its "AnimationHolder".
    static engine::ControllerRef PopUp();
    // The tutorial's speech pop-up: the same, on its "CharacterPopUpHolder".
    static engine::ControllerRef TutorialPopUp();
    // The curtain on the first child of a loading holder: halves "Left" and "Right" and the
    // crest "Crest" with the mode's icon and name; in the level also "Ready" and "Go".
    static engine::ControllerRef MenuCurtain();
    static engine::ControllerRef LevelCurtain();
    // The loading screen: its "TipHolder" and "BarHolder" arriving and departing.
    static engine::ControllerRef LoadingScreen();
    // The picture of a mode icon ("First" pops it in).
    static engine::ControllerRef ModeIcon();
    // Switches: children "On" and "Off", by the given state names.
    static engine::ControllerRef Switch();        // "ToggleSwitchON", "ToggleSwitchOFF"
    static engine::ControllerRef SwitchButton();  // "ToggleButtonON", "ToggleButtonOFF"
    // The level map: "WorldsView" and "LevelsView" sliding past each other.
    static engine::ControllerRef Map();
    static engine::ControllerRef MapBackground();  // its "Overlay" darker over the levels
    static engine::ControllerRef BackButton();
    static engine::ControllerRef Splash();
    static engine::ControllerRef LevelCard();
    static engine::ControllerRef WorldCard();
    static engine::ControllerRef PlusCoins();     // "+Coins"
    static engine::ControllerRef MinusCoins();    // "-Coins"
    static engine::ControllerRef HintButton();    // "HintButtonActive" and the idle look
    static engine::ControllerRef HintMarker();    // "HintActive", "HintIdle"
    static engine::ControllerRef ContinueCount(); // trigger "Counting", "StartButtonIdle"
    static engine::ControllerRef FinishButton();  // the three "...ButtonArriving" states
    static engine::ControllerRef Offer(const char* departState);
    static engine::ControllerRef StoryPanel();    // "HideStoryPanel"
    static engine::ControllerRef GameplayPanel(); // "StoryState" fades the play screen out, "ShowGameplayPanel" in
    static engine::ControllerRef HitPopUp();      // "ObjectCorrectHit" and its four directions
    static engine::ControllerRef MissMarker();    // "ObjectMiss"
    static engine::ControllerRef TimerAlert();    // "TimerEndAlert"
    static engine::ControllerRef StarPop();       // a results star filling
    static engine::ControllerRef LanguageButton(); // "LanguageON" shows its "Selected" look
};

}  // namespace game
