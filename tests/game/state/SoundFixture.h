/*
 * Runs one real sound manager on a recording audio backend, so tests can count which sources were
 * started without making a sound. EffectCases pairs each operation name with the field it must
 * play, and Start walks that table to give the fields their sources, then adds the music tracks. A
 * test calls Start, triggers something on the returned manager, steps frames if time matters, and
 * reads the outcome through Starts, AllStarts or PlayingTracks. The backend outlives the world,
 * while the manager lives inside it.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace sound_tests {

using Kind = engine::HeadlessAudioEvent::Kind;
using SourceField = engine::Ref<engine::AudioSource> game::SoundManager::*;

// An effect's play operation, by the name buttons and animation events use, and the source it
// must play.
struct EffectCase {
    const char* operation;
    // A pointer to a member, so one loop can fill or check the field on whichever manager it is
    // given.
    SourceField field;
};

// The pairs are written out because the names do not always correspond: Play_CorrectClick belongs
// to soundCorrect, and Play_CoinsArriveLoading to coinsLoading. soundFinishMenuCoinsReward has no
// row because it has no operation here, so code that loops over this table must handle it
// separately.
inline const std::vector<EffectCase>& EffectCases() {
    using M = game::SoundManager;
    static const std::vector<EffectCase> cases = {
        {"Play_ButtonClick", &M::soundButtonClick},
        {"Play_CorrectClick", &M::soundCorrect},
        {"Play_ButtonEyeBlink", &M::soundEyeBlink},
        {"Play_FinishMenuNextStar", &M::soundFinishMenuNextStar},
        {"Play_FinishMenuPointsWon", &M::soundFinishMenuPointsWon},
        {"Play_FinishMenuStarsWon", &M::soundFinishMenuStarsWon},
        {"Play_FinishScreen", &M::soundFinishScreen},
        {"Play_HintClicked", &M::soundHintClicked},
        {"Play_HintInactive", &M::soundHintInactive},
        {"Play_LevelFinished", &M::soundLevelFinished},
        {"Play_LevelUnlock", &M::soundLevelUnlock},
        {"Play_LockedWorldClick", &M::soundLockedWorldClick},
        {"Play_Logo", &M::soundLogo},
        {"Play_MenuScroll", &M::soundMenuScroll},
        {"Play_PeopleInFinishMenu", &M::soundPeopleInFinishMenu},
        {"Play_ReadyGoCountdown", &M::soundReadyGoCountdown},
        {"Play_ShowMenuAnimation", &M::soundShowMenuAnimation},
        {"Play_ShowStartButton", &M::soundShowStartButton},
        {"Play_WinStar", &M::soundWinStar},
        {"Play_Wrong", &M::soundWrong},
        {"Play_LevelSelected", &M::soundLevelSelected},
        {"Play_LoadingScreenArrive", &M::soundLoadingScreenArrive},
        {"Play_LoadingScreenDepart", &M::soundLoadingScreenDepart},
        {"Play_LoadingScreenTipsArrive", &M::soundLoadingScreenTipsArrive},
        {"Play_AddCoins", &M::soundAddCoins},
        {"Play_LastFiveSeconds", &M::soundLastFiveSeconds},
        {"Play_MosaicPartsSwap", &M::soundMosaicPartsSwap},
        {"Play_MosaicPartCorrect", &M::soundMosaicPartCorrect},
        {"Play_MosaicPartSelected", &M::soundMosaicPartSelected},
        {"Play_MosaicGameFinish", &M::soundMosaicGameFinish},
        {"Play_CardTurnedFront", &M::soundCardTurnedFront},
        {"Play_WrongCardsSelected", &M::soundWrongCardsSelected},
        {"Play_CorrectCardsSelected", &M::soundCorrectCardsSelected},
        {"Play_WorldsToLevelsSwipe", &M::worldToLevelsSwipe},
        {"Play_StarsArriveLevelFinish", &M::starsArriveLevelFinish},
        {"Play_CoinsArriveLevelFinish", &M::coinsArriveLevelFinish},
        {"Play_ButtonArriveLevelFinish", &M::buttonArriveLevelFinish},
        {"Play_CoinsArriveLoading", &M::coinsLoading},
    };
    return cases;
}

// A headless first scene "Splash" holding a sound service whose every source has a silent clip
// of its own (effects 1 s, menu tracks 60 s, gameplay tracks 90 s, looping), on the recording
// audio backend and a fresh memory preference store.
class SoundFixture : public ::testing::Test {
protected:
    static constexpr double kEffectSeconds = 1.0;
    static constexpr double kMenuTrackSeconds = 60.0;
    static constexpr double kGameplayTrackSeconds = 90.0;

    void SetUp() override {
        engine::AudioBackend::SetCurrent(&audio);
        auto store = std::make_unique<engine::MemoryPreferences>();
        prefs = store.get();
        // The store is handed over to PlayerPrefs, while prefs keeps a plain pointer for tests
        // that look inside. That pointer is good until another store is installed.
        engine::PlayerPrefs::Install(std::move(store));
        game::StateServices::ResetStatics();
    }

    void TearDown() override {
        // The sources must be destroyed while their backend is still the current one, so the world
        // goes before everything else is put back.
        world.reset();
        game::StateServices::ResetStatics();
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        engine::AudioBackend::SetCurrent(nullptr);
    }

    // `more` adds to the first scene before anything wakes.
    game::SoundManager& Start(const std::function<void(engine::Scene&)>& more = {}) {
        world.reset();  // one engine at a time
        // Counts begin at zero for the new world, so starts recorded in an earlier run do not add
        // to AllStarts.
        audio.ClearEvents();
        world = std::make_unique<testing_support::TestWorld>();
        world->Build([&](engine::Scene& scene) {
            engine::GameObject* object = scene.CreateObject("Sounds");
            manager = object->AddComponent<game::SoundManager>();
            // The clip takes the operation's name, so each effect has a clip and a source that no
            // other effect shares.
            for (const EffectCase& c : EffectCases()) manager->*c.field = Source(*object, c.operation, kEffectSeconds);
            manager->soundFinishMenuCoinsReward = Source(*object, "FinishMenuCoinsReward", kEffectSeconds);
            // More than one track of each kind is made so that a test can tell which one was
            // chosen and whether two play at once.
            for (int i = 0; i < 2; ++i)
                manager->menuMusic.emplace_back(Track(*object, "Menu" + std::to_string(i), kMenuTrackSeconds));
            for (int i = 0; i < 3; ++i)
                manager->gameplayMusic.emplace_back(Track(*object, "Gameplay" + std::to_string(i), kGameplayTrackSeconds));
            // An empty function converts to false, so a plain Start() adds nothing.
            if (more) more(scene);
        }, "Splash");
        return *manager;
    }

    engine::AudioSource* Source(engine::GameObject& parent, const std::string& clip, double seconds) {
        auto* source = parent.CreateChild(clip)->AddComponent<engine::AudioSource>();
        source->SetClip(audio.MakeClip(clip, seconds));
        return source;
    }
    // A source that loops, so music goes on past the end of its clip and does not stop by itself
    // in the middle of a long test.
    engine::AudioSource* Track(engine::GameObject& parent, const std::string& clip, double seconds) {
        engine::AudioSource* track = Source(parent, clip, seconds);
        track->SetLoop(true);
        return track;
    }

    // Counts by voice, so another source's starts are not mixed in. AllStarts leaves the voice out
    // and is the one to use for proving that nothing at all was played.
    int Starts(const engine::AudioSource* source) const { return audio.CountEvents(Kind::Start, source->voiceId()); }
    int AllStarts() const { return audio.CountEvents(Kind::Start); }
    // The sources among the manager's tracks that play now.
    static std::vector<int> PlayingTracks(const std::vector<engine::Ref<engine::AudioSource>>& tracks) {
        std::vector<int> playing;
        for (size_t i = 0; i < tracks.size(); ++i)
            if (tracks[i]->isPlaying()) playing.push_back(static_cast<int>(i));
        return playing;
    }

    void Step(int frames = 1) { world->StepFrames(frames); }

    // Declared first: it outlives the sources of the world.
    engine::HeadlessAudioBackend audio;
    engine::MemoryPreferences* prefs = nullptr;
    std::unique_ptr<testing_support::TestWorld> world;
    game::SoundManager* manager = nullptr;
};

}  // namespace sound_tests
