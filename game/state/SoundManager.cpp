/*
 * Plays effects and music for the whole game, subject to two player switches held in static fields
 * and mirrored in the preference store. Awake loads the switches, and each effect goes through
 * Play_Sound, which checks its switch and restarts the source. Music requests choose a source,
 * either the story location's theme or a track from a list, and pass it to FadeIn or FadeOut.
 * Those run as coroutines recorded in fades_, so that a new fade can first take over the running
 * one and recover the volume the source is meant to have.
 */
#include "game/state/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/CachedLookup.h"
#include "game/state/GlobalVariables.h"

namespace game {

// These starting values are also what Awake stores when it finds no saved sound switch.
int SoundManager::musicOn = 1;
int SoundManager::soundOn = 1;
bool SoundManager::forceTurnOff = false;
engine::Ref<SoundManager> SoundManager::instance;

namespace {

// Returns the target itself once it is within one step, so it neither overshoots nor stops just
// short. From 0 to 0.8 with a step of 0.5 it gives 0.5, then exactly 0.8. The fade routines rely
// on this when they compare volumes with ==.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// A step that is not a positive number would never arrive; such a fade jumps in one frame.
float UsableStep(float step) { return std::isfinite(step) && step > 0 ? step : 1.0f; }

// Uniform over the clip, but never its very end: a track that starts there would end (or wrap)
// before a note of it is heard.
double RandomPointInside(double length) {
    // Written as a negation so that a NaN length ends here too, along with zero and negative ones.
    if (!(length > 0)) return 0;
    // A value of 0.25 in a clip of 120 seconds gives 30. Should the product come out equal to the
    // length, the next line falls back to the start.
    const double t = static_cast<double>(engine::Random::Shared().Value()) * length;
    return t < length ? t : 0.0;
}

}  // namespace

// Adds the operations to the base component's table, once, on first use. The strings are what
// buttons and animation events refer to, so renaming one cuts off whatever names it. The methods
// listed take no arguments, which is why Play_Sound and the fades are not among them.
const engine::ClassTable& SoundManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("Play_ButtonClick", &SoundManager::Play_ButtonClick)
                                  .Method("Play_CorrectClick", &SoundManager::Play_CorrectClick)
                                  .Method("Play_ButtonEyeBlink", &SoundManager::Play_ButtonEyeBlink)
                                  .Method("Play_FinishMenuNextStar", &SoundManager::Play_FinishMenuNextStar)
                                  .Method("Play_FinishMenuPointsWon", &SoundManager::Play_FinishMenuPointsWon)
                                  .Method("Play_FinishMenuStarsWon", &SoundManager::Play_FinishMenuStarsWon)
                                  .Method("Play_FinishScreen", &SoundManager::Play_FinishScreen)
                                  .Method("Play_HintClicked", &SoundManager::Play_HintClicked)
                                  .Method("Play_HintInactive", &SoundManager::Play_HintInactive)
                                  .Method("Play_LevelFinished", &SoundManager::Play_LevelFinished)
                                  .Method("Play_LevelUnlock", &SoundManager::Play_LevelUnlock)
                                  .Method("Play_LockedWorldClick", &SoundManager::Play_LockedWorldClick)
                                  .Method("Play_Logo", &SoundManager::Play_Logo)
                                  .Method("Play_MenuScroll", &SoundManager::Play_MenuScroll)
                                  .Method("Play_PeopleInFinishMenu", &SoundManager::Play_PeopleInFinishMenu)
                                  .Method("Play_ReadyGoCountdown", &SoundManager::Play_ReadyGoCountdown)
                                  .Method("Play_ShowMenuAnimation", &SoundManager::Play_ShowMenuAnimation)
                                  .Method("Play_ShowStartButton", &SoundManager::Play_ShowStartButton)
                                  .Method("Play_WinStar", &SoundManager::Play_WinStar)
                                  .Method("Play_Wrong", &SoundManager::Play_Wrong)
                                  .Method("Play_LevelSelected", &SoundManager::Play_LevelSelected)
                                  .Method("Play_LoadingScreenArrive", &SoundManager::Play_LoadingScreenArrive)
                                  .Method("Play_LoadingScreenDepart", &SoundManager::Play_LoadingScreenDepart)
                                  .Method("Play_LoadingScreenTipsArrive", &SoundManager::Play_LoadingScreenTipsArrive)
                                  .Method("Play_AddCoins", &SoundManager::Play_AddCoins)
                                  .Method("Play_LastFiveSeconds", &SoundManager::Play_LastFiveSeconds)
                                  .Method("Play_MosaicPartsSwap", &SoundManager::Play_MosaicPartsSwap)
                                  .Method("Play_MosaicPartCorrect", &SoundManager::Play_MosaicPartCorrect)
                                  .Method("Play_MosaicPartSelected", &SoundManager::Play_MosaicPartSelected)
                                  .Method("Play_MosaicGameFinish", &SoundManager::Play_MosaicGameFinish)
                                  .Method("Play_CardTurnedFront", &SoundManager::Play_CardTurnedFront)
                                  .Method("Play_WrongCardsSelected", &SoundManager::Play_WrongCardsSelected)
                                  .Method("Play_CorrectCardsSelected", &SoundManager::Play_CorrectCardsSelected)
                                  .Method("Play_WorldsToLevelsSwipe", &SoundManager::Play_WorldsToLevelsSwipe)
                                  .Method("Play_StarsArriveLevelFinish", &SoundManager::Play_StarsArriveLevelFinish)
                                  .Method("Play_CoinsArriveLevelFinish", &SoundManager::Play_CoinsArriveLevelFinish)
                                  .Method("Play_ButtonArriveLevelFinish", &SoundManager::Play_ButtonArriveLevelFinish)
                                  .Method("Play_CoinsArriveLoading", &SoundManager::Play_CoinsArriveLoading)
                                  .Method("Play_MenuMusic", &SoundManager::Play_MenuMusic)
                                  .Method("Stop_MenuMusic", &SoundManager::Stop_MenuMusic)
                                  .Method("Play_GameplayMusic", &SoundManager::Play_GameplayMusic)
                                  .Method("Stop_GameplayMusic", &SoundManager::Stop_GameplayMusic)
                                  .Method("SoundOnOff", &SoundManager::SoundOnOff)
                                  .Method("MusicOnOff", &SoundManager::MusicOnOff);
    return table;
}

SoundManager* SoundManager::Instance() {
    return CachedLookup(instance);
}

// Touches only the values in memory: the stored keys stay as they are, and the next Awake reads
// them again.
void SoundManager::ResetStatics() {
    musicOn = 1;
    soundOn = 1;
    forceTurnOff = false;
    instance = nullptr;
}

void SoundManager::Awake() {
    gameObject()->SetName(std::string(kObjectName));
    // The fades run as coroutines on this component, so the object has to outlive the scene that
    // made it. With no current engine this step is skipped and the rest of Awake still works.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
    // The sound key alone decides whether this is a first start; the music key is not consulted
    // until the sound key has been found.
    if (!engine::PlayerPrefs::HasKey(kSoundOnKey)) {
        // First start: both switches on, and stored so that the settings screens find them.
        engine::PlayerPrefs::SetInt(kMusicOnKey, musicOn);
        engine::PlayerPrefs::SetInt(kSoundOnKey, soundOn);
        engine::PlayerPrefs::Save();
        return;
    }
    // The stored number is taken unchanged. Since the checks compare with 1, a stored 0 or 2 both
    // mean off.
    soundOn = engine::PlayerPrefs::GetInt(kSoundOnKey);
    if (engine::PlayerPrefs::HasKey(kMusicOnKey)) {
        musicOn = engine::PlayerPrefs::GetInt(kMusicOnKey);
    } else {
        // Both keys are always written together; one alone is a damaged store. Music stays on
        // rather than going silent for no reason the player could see.
        engine::Log::Warning("The stored sound switch has no music switch beside it; music stays on");
        musicOn = 1;
    }
}

// ---- Effects.

void SoundManager::PlayEffect(const engine::Ref<engine::AudioSource>& sound) { Play_Sound(sound.get()); }

// Every effect ends up here, so the null check and the switch check are made in one place. A call
// while sound is off is dropped, not kept for later, and an effect already playing is not stopped
// by it.
void SoundManager::Play_Sound(engine::AudioSource* sound) {
    if (!sound || !SoundAllowed()) return;
    // From the start, also when it still plays from the last time.
    sound->Stop();
    sound->Play();
}

// One method without arguments per effect, so that each can stand in the class table. The method
// and field names do not always match: Play_CorrectClick plays soundCorrect, and
// Play_CoinsArriveLoading plays coinsLoading.
void SoundManager::Play_ButtonClick() { PlayEffect(soundButtonClick); }
void SoundManager::Play_CorrectClick() { PlayEffect(soundCorrect); }
void SoundManager::Play_ButtonEyeBlink() { PlayEffect(soundEyeBlink); }
void SoundManager::Play_FinishMenuNextStar() { PlayEffect(soundFinishMenuNextStar); }
void SoundManager::Play_FinishMenuPointsWon() { PlayEffect(soundFinishMenuPointsWon); }
void SoundManager::Play_FinishMenuStarsWon() { PlayEffect(soundFinishMenuStarsWon); }
void SoundManager::Play_FinishScreen() { PlayEffect(soundFinishScreen); }
void SoundManager::Play_HintClicked() { PlayEffect(soundHintClicked); }
void SoundManager::Play_HintInactive() { PlayEffect(soundHintInactive); }
void SoundManager::Play_LevelFinished() { PlayEffect(soundLevelFinished); }
void SoundManager::Play_LevelUnlock() { PlayEffect(soundLevelUnlock); }
void SoundManager::Play_LockedWorldClick() { PlayEffect(soundLockedWorldClick); }
void SoundManager::Play_Logo() { PlayEffect(soundLogo); }
void SoundManager::Play_MenuScroll() { PlayEffect(soundMenuScroll); }
void SoundManager::Play_PeopleInFinishMenu() { PlayEffect(soundPeopleInFinishMenu); }
void SoundManager::Play_ReadyGoCountdown() { PlayEffect(soundReadyGoCountdown); }
void SoundManager::Play_ShowMenuAnimation() { PlayEffect(soundShowMenuAnimation); }
void SoundManager::Play_ShowStartButton() { PlayEffect(soundShowStartButton); }
void SoundManager::Play_WinStar() { PlayEffect(soundWinStar); }
void SoundManager::Play_Wrong() { PlayEffect(soundWrong); }
void SoundManager::Play_LevelSelected() { PlayEffect(soundLevelSelected); }
void SoundManager::Play_LoadingScreenArrive() { PlayEffect(soundLoadingScreenArrive); }
void SoundManager::Play_LoadingScreenDepart() { PlayEffect(soundLoadingScreenDepart); }
void SoundManager::Play_LoadingScreenTipsArrive() { PlayEffect(soundLoadingScreenTipsArrive); }
void SoundManager::Play_AddCoins() { PlayEffect(soundAddCoins); }
void SoundManager::Play_LastFiveSeconds() { PlayEffect(soundLastFiveSeconds); }
void SoundManager::Play_MosaicPartsSwap() { PlayEffect(soundMosaicPartsSwap); }
void SoundManager::Play_MosaicPartCorrect() { PlayEffect(soundMosaicPartCorrect); }
void SoundManager::Play_MosaicPartSelected() { PlayEffect(soundMosaicPartSelected); }
void SoundManager::Play_MosaicGameFinish() { PlayEffect(soundMosaicGameFinish); }
void SoundManager::Play_CardTurnedFront() { PlayEffect(soundCardTurnedFront); }
void SoundManager::Play_WrongCardsSelected() { PlayEffect(soundWrongCardsSelected); }
void SoundManager::Play_CorrectCardsSelected() { PlayEffect(soundCorrectCardsSelected); }
void SoundManager::Play_WorldsToLevelsSwipe() { PlayEffect(worldToLevelsSwipe); }
void SoundManager::Play_StarsArriveLevelFinish() { PlayEffect(starsArriveLevelFinish); }
void SoundManager::Play_CoinsArriveLevelFinish() { PlayEffect(coinsArriveLevelFinish); }
void SoundManager::Play_ButtonArriveLevelFinish() { PlayEffect(buttonArriveLevelFinish); }
void SoundManager::Play_CoinsArriveLoading() { PlayEffect(coinsLoading); }

// ---- Music.

void SoundManager::FadeInRandomTrack(const std::vector<engine::Ref<engine::AudioSource>>& tracks) {
    // One track at a time: a second start (the plug-in may say "on" twice) keeps the one that
    // plays, and one on its way out comes back instead of a second joining it.
    if (engine::AudioSource* playing = FirstPlaying(tracks)) {
        // The returning track starts again from silence at a new random point, because FadeIn
        // replaces the fade out and restarts the source.
        if (IsFadingOut(playing)) FadeIn(playing, kFadeStep);
        return;
    }
    // The pick is used directly as an index, so the list must not be empty. Both callers return
    // early on an empty list.
    const int pick = engine::Random::Shared().Below(static_cast<int>(tracks.size()));
    FadeIn(tracks[static_cast<size_t>(pick)].get(), kFadeStep);
}

// The first in list order. A track that is fading out still counts as playing until its routine
// stops it, which is how FadeInRandomTrack can find it and bring it back.
engine::AudioSource* SoundManager::FirstPlaying(const std::vector<engine::Ref<engine::AudioSource>>& tracks) {
    for (const auto& track : tracks)
        if (track && track->isPlaying()) return track.get();
    return nullptr;
}

// Looked up afresh on each call because the theme belongs to the level's picture and goes away
// with it. Null means that the caller should use the gameplay tracks: outside story mode, without
// an engine, or when the object, its source or its clip is absent.
engine::AudioSource* SoundManager::StoryTheme() {
    if (GlobalVariables::state.selection.gameMode != GlobalVariables::kStoryMode) return nullptr;
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::GameObject* holder = engine ? engine->Find(kLocationThemePath) : nullptr;
    engine::AudioSource* theme = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
    return theme && theme->hasClip() ? theme : nullptr;
}

void SoundManager::Play_MenuMusic() {
    if (menuMusic.empty() || !MusicAllowed()) return;
    FadeInRandomTrack(menuMusic);
}

void SoundManager::Stop_MenuMusic() {
    // Tests the switch alone and not MusicAllowed, so forceTurnOff keeps music from starting but
    // does not keep a playing track from being stopped.
    if (menuMusic.empty() || musicOn != 1) return;
    if (engine::AudioSource* track = FirstPlaying(menuMusic)) FadeOut(track, kFadeStep);
}

void SoundManager::Play_GameplayMusic() {
    // The empty list is checked before the story theme, so without gameplay tracks the theme does
    // not play either.
    if (gameplayMusic.empty() || !MusicAllowed()) return;
    if (engine::AudioSource* theme = StoryTheme()) {
        FadeIn(theme, kFadeStep);
        return;
    }
    FadeInRandomTrack(gameplayMusic);
}

void SoundManager::Stop_GameplayMusic() {
    if (gameplayMusic.empty() || musicOn != 1) return;
    // Which source to stop is worked out again from the current game mode and scene, not
    // remembered from the start. The call therefore has to come before either of them changes, or
    // it would look for a different source than the one playing.
    if (engine::AudioSource* theme = StoryTheme()) {
        FadeOut(theme, kFadeStep);
        return;
    }
    if (engine::AudioSource* track = FirstPlaying(gameplayMusic)) FadeOut(track, kFadeStep);
}

namespace {

enum class SceneMusic { None, Menu, Gameplay };

// Decided by the scene's name alone, so renaming a scene can change or remove its music. The
// search for "Level" is case-sensitive and matches anywhere in the name: "Level12" and
// "SelectLevel" would both count as gameplay.
SceneMusic MusicOfLoadedScene() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    const engine::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (!scene) return SceneMusic::None;
    if (scene->name() == "MainMenu") return SceneMusic::Menu;
    if (scene->name().find("Level") != std::string::npos) return SceneMusic::Gameplay;
    return SceneMusic::None;
}

}  // namespace

void SoundManager::StopMusicOfLoadedScene() {
    switch (MusicOfLoadedScene()) {
        case SceneMusic::Menu: Stop_MenuMusic(); break;
        case SceneMusic::Gameplay: Stop_GameplayMusic(); break;
        case SceneMusic::None: break;
    }
}

void SoundManager::PlayMusicOfLoadedScene() {
    switch (MusicOfLoadedScene()) {
        case SceneMusic::Menu: Play_MenuMusic(); break;
        case SceneMusic::Gameplay: Play_GameplayMusic(); break;
        case SceneMusic::None: break;
    }
}

// ---- Switches.

void SoundManager::SoundOnOff() {
    // Any value other than 1 counts as off and becomes 1, so an odd stored number is put right by
    // the first flip.
    soundOn = soundOn == 1 ? 0 : 1;
    engine::PlayerPrefs::SetInt(kSoundOnKey, soundOn);
    engine::PlayerPrefs::Save();
}

void SoundManager::MusicOnOff() {
    if (musicOn == 1) {
        // The stop only acts while the switch is still on.
        Stop_MenuMusic();
        musicOn = 0;
    } else {
        // Set before the music call below, which does nothing while the switch is off. The click
        // depends on the sound switch instead and stays silent if that one is off.
        musicOn = 1;
        Play_ButtonClick();
        Play_MenuMusic();
    }
    // Reached from both branches, after the switch has its new value, so the store matches what
    // the player now hears.
    engine::PlayerPrefs::SetInt(kMusicOnKey, musicOn);
    engine::PlayerPrefs::Save();
}

// ---- Fades.

void SoundManager::Forget() {
    // Drops entries whose fade has ended or whose source is gone. A routine whose source is gone
    // needs no stopping here, as it returns by itself at its next null check.
    std::erase_if(fades_, [](const RunningFade& f) { return f.handle.done() || !f.source; });
}

// Makes way for a new fade and returns the volume the source should have outside fades. Both fades
// call it before they start their routine and add their entry, which keeps at most one entry per
// source. If a fade from 0 to 1 is cut off at 0.5, this returns 1; reading the source would give
// 0.5, and the music would grow quieter with each interruption.
float SoundManager::TakeOver(engine::AudioSource& sound) {
    Forget();
    const auto running = std::find_if(fades_.begin(), fades_.end(),
                                      [&sound](const RunningFade& f) { return f.source.get() == &sound; });
    // With no fade running the source stands at its own volume: every fade ends there.
    if (running == fades_.end()) return sound.volume();
    // Copied out before the erase below, which invalidates the iterator.
    const float configured = running->configuredVolume;
    // The old routine must end first, or two of them would pull the same volume in opposite
    // directions. A fade out ended here never gets to its Stop, so the source is still playing
    // afterwards.
    StopCoroutine(running->handle);
    fades_.erase(running);
    return configured;
}

// Checks done() itself because finished entries stay in the list until the next FadeIn or FadeOut
// clears them.
bool SoundManager::IsFading(const engine::AudioSource* sound) const {
    return std::any_of(fades_.begin(), fades_.end(), [sound](const RunningFade& f) {
        return f.source.get() == sound && !f.handle.done();
    });
}

bool SoundManager::IsFadingOut(const engine::AudioSource* sound) const {
    return std::any_of(fades_.begin(), fades_.end(), [sound](const RunningFade& f) {
        return f.out && f.source.get() == sound && !f.handle.done();
    });
}

engine::RoutineHandle SoundManager::FadeIn(engine::AudioSource* sound, float step) {
    if (!sound) return {};
    // Must be read before the routine starts, because its first act is to set the volume to 0.
    const float target = TakeOver(*sound);
    engine::RoutineHandle handle = StartCoroutine(FadeInRoutine(engine::Ref(sound), UsableStep(step), target));
    // A fade can finish inside StartCoroutine: with a target of 0.4 and a step of 0.5 it arrives
    // at once. Such a fade is over already and is not recorded.
    if (!handle.done()) fades_.push_back({engine::Ref(sound), target, handle});
    return handle;
}

// Shares the bookkeeping of FadeIn, but here the volume from TakeOver is not the goal of the fade;
// it is what the source gets back after falling silent.
engine::RoutineHandle SoundManager::FadeOut(engine::AudioSource* sound, float step) {
    if (!sound) return {};
    const float restore = TakeOver(*sound);
    engine::RoutineHandle handle = StartCoroutine(FadeOutRoutine(engine::Ref(sound), UsableStep(step), restore));
    // The last value marks the entry as a fade out, which is what IsFadingOut looks for.
    if (!handle.done()) fades_.push_back({engine::Ref(sound), restore, handle, true});
    return handle;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned; a
// reference could by then point to nothing.
engine::Routine SoundManager::FadeInRoutine(engine::Ref<engine::AudioSource> sound, float step, float target) {
    engine::AudioSource* source = sound.get();
    if (!source) co_return;
    // Silenced before Play, so that the track is not heard at full volume for a moment.
    source->SetVolume(0);
    // Music never starts from the top: each visit to a screen sounds a little different.
    if (source->hasClip()) source->SetTime(RandomPointInside(source->clip()->length()));
    source->Play();
    for (;;) {
        // The pointer is fetched again on every pass, since the source may have been destroyed
        // while the routine was waiting for the next frame.
        source = sound.get();
        if (!source) co_return;  // the level picture that held the theme is gone
        const float volume = MoveTowards(source->volume(), target, step);
        source->SetVolume(volume);
        // The exact comparison works because MoveTowards returns the target itself on its last
        // step. With a target of 1 and a step of 0.5, the volume is 0.5 when the call returns and
        // 1 one frame later.
        if (volume == target) co_return;
        co_await engine::NextFrame{};
    }
}

// From 1 with a step of 0.5, the volume is 0.5 when the call returns, 0 after one frame, and the
// source is stopped on the frame after that. A source already at 0 is stopped within the call.
engine::Routine SoundManager::FadeOutRoutine(engine::Ref<engine::AudioSource> sound, float step, float restore) {
    for (;;) {
        engine::AudioSource* source = sound.get();
        if (!source) co_return;
        if (source->volume() == 0) {
            // Stopped before the volume goes back up; the other way round, the track could be
            // heard again at its full level.
            source->Stop();
            // Ready for the next fade in, which aims at this volume again.
            source->SetVolume(restore);
            co_return;
        }
        // Reaches exactly 0 on the last step, which the test at the top of the next pass depends
        // on to end the loop.
        source->SetVolume(MoveTowards(source->volume(), 0, step));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
