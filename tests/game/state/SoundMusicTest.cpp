/*
 * Checks the music side of SoundManager: which track is drawn and where it starts, how fades
 * change the volume, when a story level's own theme replaces the gameplay tracks, and which music
 * belongs to the loaded scene. A play call starts a track with a fade in and a stop call fades it
 * out; fades advance once per frame, so the tests step the world by a set number of frames and
 * then read the volume and the playing state. A source carries at most one effective fade, the
 * newest, and its own volume must survive any sequence of them. The random generator belongs to
 * the engine and is seeded where a test depends on the draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/state/GlobalVariables.h"
#include "game/state/SoundManager.h"
#include "tests/game/state/SoundFixture.h"

using game::SoundManager;
using namespace sound_tests;

namespace {

using SoundMusicTest = SoundFixture;

// Expects exactly one playing track and returns it. A wrong count is recorded as a failure but
// does not end the test: with none playing the result is null, with several it is the last one in
// the list.
engine::AudioSource* Only(const std::vector<engine::Ref<engine::AudioSource>>& tracks) {
    engine::AudioSource* found = nullptr;
    int count = 0;
    for (const auto& t : tracks)
        if (t->isPlaying()) {
            found = t.get();
            ++count;
        }
    EXPECT_EQ(count, 1) << "tracks playing";
    return found;
}

// ---- Track choice and start point.

TEST_F(SoundMusicTest, MenuMusicDrawsEveryTrackAndStartsInsideTheClipAtSpreadPoints) {
    Start();
    // A fixed seed makes the 60 draws repeatable, so the checks on coverage and spread below
    // cannot fail by chance from run to run.
    world->engine().random().Seed(7);
    std::set<int> drawn;
    std::vector<double> starts;
    for (int i = 0; i < 60; ++i) {
        // Leaves this round's start as the first event, from which the start position is read
        // below.
        audio.ClearEvents();
        manager->Play_MenuMusic();
        engine::AudioSource* track = Only(manager->menuMusic);
        ASSERT_NE(track, nullptr);
        drawn.insert(static_cast<int>(std::find(manager->menuMusic.begin(), manager->menuMusic.end(), track) -
                                      manager->menuMusic.begin()));
        ASSERT_EQ(audio.CountEvents(Kind::Start), 1);
        const double at = audio.events().front().position;
        EXPECT_GE(at, 0);
        EXPECT_LT(at, kMenuTrackSeconds);
        // No frame has run since the start, so the source must still stand at the position the
        // start event recorded.
        EXPECT_NEAR(track->time(), at, 1e-9);
        starts.push_back(at);
        // Stopped directly on the source, without a fade. Were it still playing, the next
        // Play_MenuMusic would keep it and draw no other track.
        track->Stop();
    }
    // The set holds each index once, so equal sizes mean that each track was drawn at least once.
    EXPECT_EQ(drawn.size(), manager->menuMusic.size());
    // One start in the first quarter and one in the last quarter rule out a start point stuck at
    // one end of the clip.
    EXPECT_LT(*std::min_element(starts.begin(), starts.end()), kMenuTrackSeconds / 4) << "always late in the clip";
    EXPECT_GT(*std::max_element(starts.begin(), starts.end()), kMenuTrackSeconds * 3 / 4) << "always early";
}

TEST_F(SoundMusicTest, ASecondMenuMusicWithoutAStopKeepsTheOneTrackPlaying) {
    Start();
    // With one seed a second draw might happen to pick the same track and hide a restart. Twelve
    // seeds make that unlikely to go unnoticed.
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        world->engine().random().Seed(static_cast<uint64_t>(seed));
        manager->Play_MenuMusic();
        Step(60);
        engine::AudioSource* first = Only(manager->menuMusic);
        ASSERT_NE(first, nullptr);
        const int starts = Starts(first);
        manager->Play_MenuMusic();
        manager->Play_MenuMusic();
        Step(2);
        EXPECT_EQ(Only(manager->menuMusic), first);
        EXPECT_EQ(Starts(first), starts) << "not started again from another point";
        EXPECT_FLOAT_EQ(first->volume(), 1.0f);
        manager->Stop_MenuMusic();
        // The track must have fallen silent before the next seed, or the next play call would find
        // it still playing and keep it.
        Step(60);
        ASSERT_TRUE(PlayingTracks(manager->menuMusic).empty());
    }
}

TEST_F(SoundMusicTest, AStartDuringTheStopsFadeBringsThatTrackBackAlone) {
    Start();
    world->engine().random().Seed(5);
    manager->Play_MenuMusic();
    Step(60);
    engine::AudioSource* first = Only(manager->menuMusic);
    ASSERT_NE(first, nullptr);
    manager->Stop_MenuMusic();
    // No frame has run since the stop, so the track is still playing and only its first fade step
    // is done. The play call below must pick up this track instead of drawing a second one beside
    // it.
    ASSERT_TRUE(manager->IsFading(first)) << "half way out";
    manager->Play_MenuMusic();
    Step(60);
    EXPECT_EQ(Only(manager->menuMusic), first);
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);
}

TEST_F(SoundMusicTest, MusicStaysSilentWithTheSwitchOffOrForcedOffAndTheStopsThenDoNothing) {
    struct Case {
        const char* label;
        int musicOn;
        bool forceTurnOff;
        // The stops look at musicOn alone: at 0 or 4 they do nothing, while with musicOn at 1 and
        // forceTurnOff set they still fade out what is playing.
        bool stopsAct;  // forcing off blocks starts only
    };
    const Case cases[] = {
        {"switch off", 0, false, false},
        {"stored other than 1", 4, false, false},
        {"forced off", 1, true, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundManager::musicOn = c.musicOn;
        SoundManager::forceTurnOff = c.forceTurnOff;
        // The sources are played by hand further down, and those starts would otherwise count
        // against the next case.
        audio.ClearEvents();
        manager->Play_MenuMusic();
        manager->Play_GameplayMusic();
        EXPECT_EQ(AllStarts(), 0);

        engine::AudioSource* menu = manager->menuMusic[0].get();
        engine::AudioSource* gameplay = manager->gameplayMusic[1].get();
        // Played on the source itself, past the manager's switches, so that the stops have
        // something to act on even when music is off.
        menu->Play();
        gameplay->Play();
        manager->Stop_MenuMusic();
        manager->Stop_GameplayMusic();
        EXPECT_EQ(manager->IsFading(menu), c.stopsAct);
        EXPECT_EQ(manager->IsFading(gameplay), c.stopsAct);
        // Stopped by hand because in two of the cases the manager's stops leave the sources
        // playing. The three frames after it let a fade that did begin run out.
        menu->Stop();
        gameplay->Stop();
        Step(3);
    }
}

TEST_F(SoundMusicTest, WithoutTracksTheMusicOperationsDoNothing) {
    Start();
    // With an empty list there is no index to draw, so the play calls must return before choosing
    // a track.
    manager->menuMusic.clear();
    manager->gameplayMusic.clear();
    manager->Play_MenuMusic();
    manager->Play_GameplayMusic();
    manager->Stop_MenuMusic();
    manager->Stop_GameplayMusic();
    Step();
    EXPECT_EQ(AllStarts(), 0);
}

TEST_F(SoundMusicTest, StopFadesOutTheFirstPlayingTrackAndNothingWhenNoneplays) {
    Start();
    manager->Stop_MenuMusic();
    manager->Stop_GameplayMusic();
    EXPECT_TRUE(audio.events().empty());

    manager->menuMusic[1]->Play();
    // Two gameplay tracks play at once. A stop fades only the one with the lower index, here 0,
    // and leaves 2 untouched.
    manager->gameplayMusic[0]->Play();
    manager->gameplayMusic[2]->Play();
    manager->Stop_MenuMusic();
    manager->Stop_GameplayMusic();
    EXPECT_TRUE(manager->IsFading(manager->menuMusic[1].get()));
    EXPECT_TRUE(manager->IsFading(manager->gameplayMusic[0].get()));
    EXPECT_FALSE(manager->IsFading(manager->gameplayMusic[2].get()));
    // At the step of 0.5 a track at full volume is at 0.5 after the call, silent after one frame
    // and stopped after the second.
    Step(2);
    EXPECT_FALSE(manager->menuMusic[1]->isPlaying());
    EXPECT_FALSE(manager->gameplayMusic[0]->isPlaying());
    EXPECT_TRUE(manager->gameplayMusic[2]->isPlaying());
}

// ---- Fades.

struct FadeCase {
    const char* label;
    bool in;
    float volume;                 // the source's own volume
    float step;
    // The first entry is read before any frame has run, because a fade takes its first step inside
    // the call.
    std::vector<float> perFrame;  // the volume after the call, then after each frame
    // Holds -1 for a fade in, which leaves the source playing.
    int stoppedAfterFrames;       // fade out: frames until the source stops
};

TEST_F(SoundMusicTest, FadesMoveTheVolumeByTheStepEachFrameFromTheCallOn) {
    const FadeCase cases[] = {
        {"in, full volume, the game's step", true, 1.0f, 0.5f, {0.5f, 1.0f, 1.0f}, -1},
        {"in, quieter track", true, 0.7f, 0.5f, {0.5f, 0.7f, 0.7f}, -1},
        {"in, smaller step", true, 1.0f, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, -1},
        {"out, full volume, the game's step", false, 1.0f, 0.5f, {0.5f, 0.0f}, 2},
        {"out, quieter track", false, 0.7f, 0.5f, {0.2f, 0.0f}, 2},
        {"out, smaller step", false, 1.0f, 0.25f, {0.75f, 0.5f, 0.25f, 0.0f}, 4},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.label);
        Start();
        engine::AudioSource* track = manager->menuMusic[0].get();
        // Set before the fade begins, since that is the volume a fade in climbs to and a fade out
        // gives back at its end.
        track->SetVolume(c.volume);
        // A fade in starts the source itself, whereas a fade out needs one that is already
        // playing.
        if (!c.in) track->Play();
        if (c.in)
            manager->FadeIn(track, c.step);
        else
            manager->FadeOut(track, c.step);
        // Each volume is read first and the frame run afterwards. With volume 0.7 and step 0.5 a
        // fade in reads 0.5 and then 0.7, capped from 1.0; a fade out reads 0.2 and then 0, held
        // there instead of going to -0.3.
        for (size_t frame = 0; frame < c.perFrame.size(); ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            EXPECT_NEAR(track->volume(), c.perFrame[frame], 1e-6);
            // Holds for the last entry of a fade out too: at volume 0 the source still plays, and
            // the step that follows stops it.
            EXPECT_TRUE(track->isPlaying());
            Step();
        }
        if (c.in) {
            EXPECT_FALSE(manager->IsFading(track)) << "the fade in ends at the track's volume";
            EXPECT_TRUE(track->isPlaying());
        } else {
            // Ties the table together: two listed volumes mean two frames run, the second of which
            // stops the source.
            EXPECT_EQ(static_cast<int>(c.perFrame.size()), c.stoppedAfterFrames);
            EXPECT_FALSE(track->isPlaying()) << "stopped in the frame after it fell silent";
            EXPECT_FLOAT_EQ(track->volume(), c.volume) << "its volume given back for the next fade in";
            EXPECT_FALSE(manager->IsFading(track));
        }
    }
}

TEST_F(SoundMusicTest, AFadeInStartsTheSourceSilentAtItsRandomPoint) {
    Start();
    engine::AudioSource* track = manager->gameplayMusic[0].get();
    manager->FadeIn(track, 0.5f);
    const engine::HeadlessAudioVoice* voice = audio.voice(track->voiceId());
    ASSERT_NE(voice, nullptr);
    ASSERT_FALSE(voice->volumes.empty());
    // The first volume the voice received is 0, even though the source already reads one step
    // higher when FadeIn returns. Starting before silencing would let the old volume through.
    EXPECT_FLOAT_EQ(voice->volumes.front(), 0.0f) << "it must not blare for a frame";
    EXPECT_GT(voice->startPosition, 0);
    EXPECT_LT(voice->startPosition, kGameplayTrackSeconds);
}

TEST_F(SoundMusicTest, FadesCountFramesSoTheyFinishWhileAnAdFreezesGameTime) {
    Start();
    manager->Play_MenuMusic();
    engine::AudioSource* track = Only(manager->menuMusic);
    Step(2);
    manager->Stop_MenuMusic();
    // A fade based on scaled time would stand still from here on, and the track would go on
    // playing during the ad.
    engine::Time::SetTimeScale(0);
    Step(2);
    EXPECT_FALSE(track->isPlaying());
    // The time scale is global, so it is set back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

// Two fades on one source: the newer one takes over and aims at the source's own volume.
TEST_F(SoundMusicTest, AFadeOutDuringAFadeInWinsAndGivesBackTheFullVolume) {
    Start();
    engine::AudioSource* track = manager->menuMusic[0].get();
    manager->FadeIn(track, 0.25f);
    Step();
    // 0.25 from the call and 0.25 from the frame. The fade out goes on from this 0.5, so it is
    // silent after 0.25 and 0.
    ASSERT_FLOAT_EQ(track->volume(), 0.5f);

    manager->FadeOut(track, 0.25f);
    const std::vector<float> expected = {0.25f, 0.0f};
    for (float v : expected) {
        EXPECT_FLOAT_EQ(track->volume(), v) << "the fade in must not pull it up again";
        Step();
    }
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume(), 1.0f) << "not the half volume the fade in had reached";
    // Extra frames would show a replaced fade in that was still running and brought the track
    // back.
    Step(4);
    EXPECT_FALSE(track->isPlaying());

    // A later fade in must climb to 1.0 again, which works only if the source's own volume was
    // kept apart from the faded one.
    manager->FadeIn(track, 0.5f);
    Step(3);
    EXPECT_FLOAT_EQ(track->volume(), 1.0f);
}

TEST_F(SoundMusicTest, AFadeInDuringAFadeOutWinsAndTheTrackKeepsPlaying) {
    Start();
    engine::AudioSource* track = manager->gameplayMusic[1].get();
    track->SetVolume(0.8f);
    track->Play();
    manager->FadeOut(track, 0.2f);
    Step();
    // 0.8 falls to 0.6 in the call and to 0.4 in the frame.
    ASSERT_NEAR(track->volume(), 0.4f, 1e-6);

    manager->FadeIn(track, 0.2f);
    EXPECT_NEAR(track->volume(), 0.2f, 1e-6) << "a fade in starts from silence";
    // The new fade in needs three more frames: 0.2, 0.4, 0.6, 0.8. The rest give the replaced fade
    // out time to do harm if it were still alive.
    Step(10);
    EXPECT_TRUE(track->isPlaying()) << "the replaced fade out must not stop it";
    EXPECT_NEAR(track->volume(), 0.8f, 1e-6) << "the track's own volume, not the 0.4 it had fallen to";
    EXPECT_FALSE(manager->IsFading(track));
}

TEST_F(SoundMusicTest, StopAndPlayInQuickSuccessionAsAroundAShortAdLeaveTheTrackAtItsVolume) {
    Start();
    world->engine().random().Seed(11);
    manager->menuMusic.resize(1);  // the restart draws the same track
    engine::AudioSource* track = manager->menuMusic[0].get();
    track->SetVolume(0.6f);
    // Five calls without a frame between them, so each fade is replaced before it has advanced
    // beyond its first step. If a fade took the current volume as its goal, the track would end
    // below 0.6.
    manager->Play_MenuMusic();
    manager->Stop_MenuMusic();
    manager->Play_MenuMusic();
    manager->Stop_MenuMusic();
    manager->Play_MenuMusic();
    Step(5);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume(), 0.6f);
    manager->Stop_MenuMusic();
    // From 0.6 the call leaves 0.1, the first frame 0 and the second stops the source; the third
    // is slack.
    Step(3);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume(), 0.6f);
}

TEST_F(SoundMusicTest, AFadeEndsQuietlyWhenItsSourceIsDestroyed) {
    engine::AudioSource* theme = nullptr;
    Start([&](engine::Scene& scene) { theme = Track(*scene.CreateObject("Theme"), "Theme", 30); });
    const engine::RoutineHandle fade = manager->FadeIn(theme, 0.25f);
    ASSERT_FALSE(fade.done());
    // Destroys the object at once, not at the end of the frame, so the fade finds its source gone
    // when it next runs. The theme pointer must not be used after this.
    world->engine().DestroyImmediate(theme->gameObject());
    Step();
    EXPECT_TRUE(fade.done());
}

// ---- Gameplay music and the story theme.

TEST_F(SoundMusicTest, AStoryLevelPlaysItsLocationThemeOnlyWhenThePictureHasOneWithAClip) {
    struct Case {
        const char* label;
        int gameMode;
        bool theme;      // "SceneHolder/LocationThemeMusic" exists
        bool clip;       // and its source has a clip
        bool active;     // and is active
        bool playsTheme;
    };
    const Case cases[] = {
        {"story with a theme", 10, true, true, true, true},
        {"story, theme without a clip", 10, true, false, true, false},
        {"story, theme switched off", 10, true, true, false, false},
        {"story without a theme", 10, false, false, true, false},
        {"classic level with a theme", 0, true, true, true, false},
        {"memory game with a theme", 9, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::AudioSource* theme = nullptr;
        // The service is created in the first scene and the level is loaded afterwards, so the
        // theme has to be looked up in the scene that is current when the music starts.
        Start();
        world->AddScene("Level", [&](engine::Scene& scene) {
            if (!c.theme) return;
            // The lookup depends on both names and on the nesting, so the level is built with
            // exactly this parent and child.
            engine::GameObject* holder = scene.CreateObject("SceneHolder");
            theme = holder->CreateChild("LocationThemeMusic")->AddComponent<engine::AudioSource>();
            if (c.clip) theme->SetClip(audio.MakeClip("Theme", 40));
            holder->Find("LocationThemeMusic")->SetActive(c.active);
        });
        world->LoadScene("Level");
        Step();
        game::GlobalVariables::state.selection.gameMode = c.gameMode;
        audio.ClearEvents();

        manager->Play_GameplayMusic();
        const bool themePlays = theme && theme->isPlaying();
        EXPECT_EQ(themePlays, c.playsTheme);
        // The theme replaces the ordinary tracks and never joins them; a theme that cannot be used
        // falls back to one ordinary track.
        EXPECT_EQ(PlayingTracks(manager->gameplayMusic).size(), c.playsTheme ? 0u : 1u);
        EXPECT_EQ(AllStarts(), 1);
        Step(2);

        manager->Stop_GameplayMusic();
        Step(3);
        // The same stop call serves both kinds of music, so the caller need not know which one was
        // playing.
        EXPECT_FALSE(theme && theme->isPlaying());
        EXPECT_TRUE(PlayingTracks(manager->gameplayMusic).empty());
        // The game mode is global and would otherwise carry story mode into the next case.
        game::GlobalVariables::state.selection.gameMode = 0;
    }
}

TEST_F(SoundMusicTest, TheThemeEndsWithTheLevelSceneWhileItFades) {
    engine::AudioSource* theme = nullptr;
    Start();
    world->AddScene("Level", [&](engine::Scene& scene) {
        // This source belongs to the level scene, unlike the manager's own tracks, which outlive a
        // scene change.
        theme = scene.CreateObject("SceneHolder")->CreateChild("LocationThemeMusic")->AddComponent<engine::AudioSource>();
        theme->SetClip(audio.MakeClip("Theme", 40));
    });
    world->AddScene("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    world->LoadScene("Level");
    Step();
    game::GlobalVariables::state.selection.gameMode = 10;
    manager->Play_GameplayMusic();
    Step(2);
    // The fade has only taken its first step when the scene goes away, so its source vanishes
    // under it. No voice may be left playing afterwards.
    manager->Stop_GameplayMusic();
    world->LoadScene("MainMenu");
    Step(3);
    EXPECT_EQ(audio.playingCount(), 0);
}

// ---- The music of the loaded scene, for the stop and restart around full-screen ads.

TEST_F(SoundMusicTest, TheLoadedScenesNameChoosesMenuOrGameplayMusic) {
    struct Case {
        const char* scene;
        bool menu, gameplay;
    };
    const Case cases[] = {
        {"MainMenu", true, false},
        {"Level", false, true},
        {"LoadingScene", false, false},
        {"Splash", false, false},
        {"mainmenu", false, false},     // the menu's name is matched exactly
        {"MainMenu2", false, false},
        {"BonusLevel", false, true},    // any name that contains "Level"
        {"level", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Start();
        // The world already starts in a scene named Splash, so that case loads nothing.
        if (std::string(c.scene) != "Splash") {
            world->AddScene(c.scene, [](engine::Scene& scene) { scene.CreateObject("Root"); });
            world->LoadScene(c.scene);
            Step();
        }
        ASSERT_EQ(world->engine().activeScene()->name(), c.scene);

        manager->PlayMusicOfLoadedScene();
        EXPECT_EQ(PlayingTracks(manager->menuMusic).size(), c.menu ? 1u : 0u);
        EXPECT_EQ(PlayingTracks(manager->gameplayMusic).size(), c.gameplay ? 1u : 0u);

        // The other music plays too, as it may when the scene just changed; only the scene's own
        // music is stopped.
        manager->menuMusic[0]->Play();
        // A stop takes the playing track with the lowest index. With track 0 playing, it is the
        // one stopped whichever track was drawn above, so checking index 0 is enough.
        manager->gameplayMusic[0]->Play();
        manager->StopMusicOfLoadedScene();
        Step(3);
        // In MainMenu the menu track ends and the gameplay track goes on, in a level the reverse,
        // and in the remaining scenes both go on.
        EXPECT_EQ(manager->menuMusic[0]->isPlaying(), !c.menu);
        EXPECT_EQ(manager->gameplayMusic[0]->isPlaying(), !c.gameplay);
    }
}

TEST_F(SoundMusicTest, MusicFadingOutKeepsFadingAcrossASceneChange) {
    Start();
    world->AddScene("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    world->AddScene("LoadingScene", [](engine::Scene& scene) { scene.CreateObject("Loading"); });
    world->LoadScene("MainMenu");
    Step();
    manager->PlayMusicOfLoadedScene();
    Step(2);
    engine::AudioSource* track = Only(manager->menuMusic);
    manager->Stop_MenuMusic();
    // The track is at half volume here. The fade runs on with the manager, so it must still stop
    // the track and give back its full volume in the new scene.
    world->LoadScene("LoadingScene");
    Step(3);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume(), 1.0f);
}

}  // namespace
