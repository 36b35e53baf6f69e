#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/state/PreferenceKeys.h"

namespace game {

// The game's one sound service, on a persistent object of the first scene: the player's two
// switches (kept in the preference store), one play operation per sound effect, and the menu
// and gameplay music, which fade in at a random point of a random track and fade out again.
//
// Every effect and track is an audio source set on the service's object (SoundLibrary builds
// them); an unset source, an empty track list or a missing clip makes its operation do nothing.
// The play operations are in the class table, so that buttons and animation events can name
// them.
class SoundManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kObjectName = "SoundManager";
    static constexpr std::string_view kSoundOnKey = prefs::kSoundOn;
    static constexpr std::string_view kMusicOnKey = prefs::kMusicOn;
    // The story location's own theme, part of its level picture.
    static constexpr std::string_view kLocationThemePath = "SceneHolder/LocationThemeMusic";
    // Volume change per frame of every music fade: two frames from silence to full volume.
    static constexpr float kFadeStep = 0.5f;

    // The switches: 1 on, anything else off. Other screens read and set them directly (and store
    // the keys themselves).
    static int musicOn;
    static int soundOn;
    // While set, no effect and no music starts. Nothing sets it; it is a hook for builds that must
    // stay silent.
    static bool forceTurnOff;

    // The service of the loaded scenes, found on first use and cached.
    static SoundManager* Instance();
    // Process defaults, for tests: both switches on, nothing forced off, no cached instance.
    static void ResetStatics();

    // ---- Sources, set with the scene.
    std::vector<engine::Ref<engine::AudioSource>> menuMusic;
    std::vector<engine::Ref<engine::AudioSource>> gameplayMusic;
    engine::Ref<engine::AudioSource> soundButtonClick;
    engine::Ref<engine::AudioSource> soundCorrect;
    engine::Ref<engine::AudioSource> soundEyeBlink;
    engine::Ref<engine::AudioSource> soundFinishMenuCoinsReward;  // no operation plays it
    engine::Ref<engine::AudioSource> soundFinishMenuNextStar;
    engine::Ref<engine::AudioSource> soundFinishMenuPointsWon;
    engine::Ref<engine::AudioSource> soundFinishMenuStarsWon;
    engine::Ref<engine::AudioSource> soundFinishScreen;
    engine::Ref<engine::AudioSource> soundHintClicked;
    engine::Ref<engine::AudioSource> soundHintInactive;
    engine::Ref<engine::AudioSource> soundLevelFinished;
    engine::Ref<engine::AudioSource> soundLevelUnlock;
    engine::Ref<engine::AudioSource> soundLockedWorldClick;
    engine::Ref<engine::AudioSource> soundLogo;
    engine::Ref<engine::AudioSource> soundMenuScroll;
    engine::Ref<engine::AudioSource> soundPeopleInFinishMenu;
    engine::Ref<engine::AudioSource> soundReadyGoCountdown;
    engine::Ref<engine::AudioSource> soundShowMenuAnimation;
    engine::Ref<engine::AudioSource> soundShowStartButton;
    engine::Ref<engine::AudioSource> soundWinStar;
    engine::Ref<engine::AudioSource> soundWrong;
    engine::Ref<engine::AudioSource> soundLevelSelected;
    engine::Ref<engine::AudioSource> soundLoadingScreenArrive;
    engine::Ref<engine::AudioSource> soundLoadingScreenDepart;
    engine::Ref<engine::AudioSource> soundLoadingScreenTipsArrive;
    engine::Ref<engine::AudioSource> soundAddCoins;
    engine::Ref<engine::AudioSource> soundLastFiveSeconds;
    engine::Ref<engine::AudioSource> soundMosaicPartsSwap;
    engine::Ref<engine::AudioSource> soundMosaicPartCorrect;
    engine::Ref<engine::AudioSource> soundMosaicPartSelected;
    engine::Ref<engine::AudioSource> soundMosaicGameFinish;
    engine::Ref<engine::AudioSource> soundCardTurnedFront;
    engine::Ref<engine::AudioSource> soundWrongCardsSelected;
    engine::Ref<engine::AudioSource> soundCorrectCardsSelected;
    engine::Ref<engine::AudioSource> worldToLevelsSwipe;
    engine::Ref<engine::AudioSource> starsArriveLevelFinish;
    engine::Ref<engine::AudioSource> coinsArriveLevelFinish;
    // The results raise its pitch for each arriving button; leaving the level sets it back to 1.
    engine::Ref<engine::AudioSource> buttonArriveLevelFinish;
    engine::Ref<engine::AudioSource> coinsLoading;

    // ---- Effects: each plays its source from the start while the sound switch is on.
    void Play_ButtonClick();
    void Play_CorrectClick();
    void Play_ButtonEyeBlink();
    void Play_FinishMenuNextStar();
    void Play_FinishMenuPointsWon();
    void Play_FinishMenuStarsWon();
    void Play_FinishScreen();
    void Play_HintClicked();
    void Play_HintInactive();
    void Play_LevelFinished();
    void Play_LevelUnlock();
    void Play_LockedWorldClick();
    void Play_Logo();
    void Play_MenuScroll();
    void Play_PeopleInFinishMenu();
    void Play_ReadyGoCountdown();
    void Play_ShowMenuAnimation();
    void Play_ShowStartButton();
    void Play_WinStar();
    void Play_Wrong();
    void Play_LevelSelected();
    void Play_LoadingScreenArrive();
    void Play_LoadingScreenDepart();
    void Play_LoadingScreenTipsArrive();
    void Play_AddCoins();
    void Play_LastFiveSeconds();
    void Play_MosaicPartsSwap();
    void Play_MosaicPartCorrect();
    void Play_MosaicPartSelected();
    void Play_MosaicGameFinish();
    void Play_CardTurnedFront();
    void Play_WrongCardsSelected();
    void Play_CorrectCardsSelected();
    void Play_WorldsToLevelsSwipe();
    void Play_StarsArriveLevelFinish();
    void Play_CoinsArriveLevelFinish();
    void Play_ButtonArriveLevelFinish();
    void Play_CoinsArriveLoading();
    // The same rule for a source the caller holds (an animated object's own sound).
    void Play_Sound(engine::AudioSource* sound);

    // ---- Music, only while the music switch is on.
    // Fades in a random menu track; a track already playing goes on.
    void Play_MenuMusic();
    // Fades out the first menu track that plays.
    void Stop_MenuMusic();
    // In a story level the location's theme when its picture has one with a clip, else a random
    // gameplay track.
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    // The music of the loaded scene, for the plug-in's music stop and restart around full-screen
    // ads: the menu music in "MainMenu" (the exact name), the gameplay music in a scene whose name
    // contains "Level", nothing elsewhere (the loading scene).
    void StopMusicOfLoadedScene();
    void PlayMusicOfLoadedScene();

    // ---- Switches: flip, store the key and save.
    void SoundOnOff();
    // Off: the menu track fades out first. On: the click and a menu track.
    void MusicOnOff();

    // ---- Fades, run on this persistent object so that a scene change does not cut them off.
    // `step` is the volume change per frame; the first step is taken inside the call.
    // A fade in restarts the source at a random point inside its clip from silence; a fade out
    // stops it once silent and gives it back its volume. A new fade on a source replaces the one
    // running there, and both always aim at the source's own volume, never at the level a
    // half-done fade had reached.
    engine::RoutineHandle FadeIn(engine::AudioSource* sound, float step);
    engine::RoutineHandle FadeOut(engine::AudioSource* sound, float step);
    // True while a fade runs on the source.
    bool IsFading(const engine::AudioSource* sound) const;

protected:
    void Awake() override;

private:
    struct RunningFade {
        engine::Ref<engine::AudioSource> source;
        float configuredVolume = 1;
        engine::RoutineHandle handle;
        bool out = false;
    };
    bool IsFadingOut(const engine::AudioSource* sound) const;

    static bool SoundAllowed() { return soundOn == 1 && !forceTurnOff; }
    static bool MusicAllowed() { return musicOn == 1 && !forceTurnOff; }
    void PlayEffect(const engine::Ref<engine::AudioSource>& sound);
    void FadeInRandomTrack(const std::vector<engine::Ref<engine::AudioSource>>& tracks);
    static engine::AudioSource* FirstPlaying(const std::vector<engine::Ref<engine::AudioSource>>& tracks);
    static engine::AudioSource* StoryTheme();
    // Ends the fade running on the source, if any, and tells the volume fades aim at.
    float TakeOver(engine::AudioSource& sound);
    void Forget();

    engine::Routine FadeInRoutine(engine::Ref<engine::AudioSource> sound, float step, float target);
    engine::Routine FadeOutRoutine(engine::Ref<engine::AudioSource> sound, float step, float restore);

    std::vector<RunningFade> fades_;
    static engine::Ref<SoundManager> instance;
};

}  // namespace game
