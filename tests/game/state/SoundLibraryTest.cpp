/*
 * Checks that the sound service built by the game itself gets a source for each effect and track
 * in the library, loaded from files under a resources root. Most tests write short generated
 * sounds into a private folder, damage or remove some if needed, and then call Build, so the files
 * must be in place before it runs. Build replaces the base fixture's Start and goes through
 * StateServices, while the recording backend still counts what plays. The last test points the
 * root at the game's own assets instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/resources/Resources.h"
#include "game/state/SoundLibrary.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/state/SoundFixture.h"

using game::SoundLibrary;
using game::SoundManager;
using namespace sound_tests;

namespace {

// The sound service as the first scene's builder makes it, on an assets folder of the test's own.
class SoundLibraryTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("seekscape-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        // The root has to be set before Build, because the sources get their clips while the
        // service is being built.
        engine::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The base part runs first, so the world is gone before the root is reset and the files
        // are deleted.
        SoundFixture::TearDown();
        engine::Resources::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The resource is named without its ending, as the library lists it: "Sounds/WinStar" with
    // ".wav" becomes Sounds/WinStar.wav under the root. Missing folders on the way are created.
    void WriteSound(std::string_view resource, double seconds, const char* extension) {
        const auto file = root_ / (std::string(resource) + extension);
        std::filesystem::create_directories(file.parent_path());
        const auto bytes = audio_tests::MakeWav(seconds, 8000);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // Each group has its own length, so a clip's length shows which group its file came from. The
    // first test relies on the 0.25 seconds of the effects.
    void WriteEverySound() {
        for (const auto& e : SoundLibrary::Effects()) WriteSound(e.resource, 0.25, ".wav");
        for (auto t : SoundLibrary::MenuTracks()) WriteSound(t, 2.0, ".wav");
        for (auto t : SoundLibrary::GameplayTracks()) WriteSound(t, 3.0, ".wav");
    }
    // Unlike Start, this leaves the recorded audio events alone. The counts still begin at zero,
    // as each test has its own backend and builds once.
    SoundManager& Build() {
        world.reset();
        world = std::make_unique<testing_support::TestWorld>();
        world->Build([this](engine::Scene& scene) { manager = game::StateServices::AddSoundManager(scene); }, "Splash");
        return *manager;
    }

    std::filesystem::path root_;
};

TEST_F(SoundLibraryTest, EveryFieldOfTheServiceHasItsOwnSourceWithItsFile) {
    WriteEverySound();
    Build();
    // Shared by the effects and the tracks, so a source used for both an effect and a track is
    // caught as well.
    std::set<const engine::AudioSource*> seen;
    for (const auto& e : SoundLibrary::Effects()) {
        SCOPED_TRACE(e.resource);
        engine::AudioSource* source = (manager->*e.field).get();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(seen.insert(source).second) << "two effects share a source";
        ASSERT_TRUE(source->hasClip());
        // A small tolerance is allowed because the length is worked out from the decoded sound and
        // need not be exactly 0.25.
        EXPECT_NEAR(source->clip()->length(), 0.25, 1e-3);
        EXPECT_FALSE(source->loop());
        EXPECT_EQ(source->gameObject()->parent(), manager->gameObject());
    }
    // Every source field of the service is in the table, the one without an operation too.
    EXPECT_EQ(SoundLibrary::Effects().size(), EffectCases().size() + 1);
    for (const EffectCase& c : EffectCases()) EXPECT_TRUE((manager->*c.field).get()) << c.operation;
    EXPECT_TRUE(manager->soundFinishMenuCoinsReward.get());

    ASSERT_EQ(manager->menuMusic.size(), SoundLibrary::MenuTracks().size());
    ASSERT_EQ(manager->gameplayMusic.size(), SoundLibrary::GameplayTracks().size());
    for (const auto* tracks : {&manager->menuMusic, &manager->gameplayMusic})
        for (const auto& track : *tracks) {
            ASSERT_TRUE(track && track->hasClip());
            EXPECT_TRUE(track->loop()) << "music runs until it is faded out";
            EXPECT_FLOAT_EQ(track->volume(), SoundLibrary::kMusicVolume);
            EXPECT_TRUE(seen.insert(track.get()).second);
        }
    EXPECT_FALSE(world->LogContains(engine::LogLevel::Warning, "Sounds not found"));
}

TEST_F(SoundLibraryTest, TheBuiltServiceIsTheFirstScenesSoundManagerAndPlaysItsEffects) {
    WriteEverySound();
    Build();
    EXPECT_EQ(manager->gameObject()->name(), "SoundManager");
    EXPECT_EQ(SoundManager::Instance(), manager);
    manager->Play_LevelUnlock();
    EXPECT_TRUE(manager->soundLevelUnlock->isPlaying());
    manager->Play_MenuMusic();
    world->StepFrames(2);
    // Two tracks at once would be as wrong as none, so the exact number is checked. Which track
    // was picked is left open.
    EXPECT_EQ(PlayingTracks(manager->menuMusic).size(), 1u);
    // The fade in aims at the volume the library gave the track.
    for (const auto& track : manager->menuMusic) {
        if (track->isPlaying()) {
            EXPECT_FLOAT_EQ(track->volume(), SoundLibrary::kMusicVolume);
        }
    }
}

// Takes away one effect and one track, so both kinds of file are shown to end up in the same
// warning. The sources must still exist without a clip, so that playing them does nothing instead
// of following a null reference.
TEST_F(SoundLibraryTest, MissingFilesAreNamedInOneLineAndTheirSourcesStaySilent) {
    WriteEverySound();
    std::filesystem::remove(root_ / "Sounds/WinStar.wav");
    std::filesystem::remove(root_ / (std::string(SoundLibrary::MenuTracks()[0]) + ".wav"));
    Build();
    int lines = 0;
    for (const auto& line : world->log())
        if (line.text.find("Sounds not found") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.text.find("Sounds/WinStar"), std::string::npos);
            EXPECT_NE(line.text.find(std::string(SoundLibrary::MenuTracks()[0])), std::string::npos);
            // "Sounds/Wrong" is present on disk, so finding it here would mean that the warning
            // lists more than the missing files.
            EXPECT_EQ(line.text.find("Sounds/Wrong"), std::string::npos);
        }
    EXPECT_EQ(lines, 1);
    ASSERT_TRUE(manager->soundWinStar);
    EXPECT_FALSE(manager->soundWinStar->hasClip());
    manager->Play_WinStar();
    // The silent effect leaves the count at 0, and the intact one below raises it to 1. That
    // second step proves that the 0 was not caused by a service that plays nothing at all.
    EXPECT_EQ(AllStarts(), 0);
    manager->Play_Wrong();
    EXPECT_EQ(AllStarts(), 1);
}

TEST_F(SoundLibraryTest, ADamagedFileLeavesItsSourceSilentAndTheOthersWork) {
    WriteEverySound();
    // The file exists and starts like a sound file but holds no usable data, so this covers a
    // failed decode, which differs from a missing file. The old content is cut off first.
    std::ofstream(root_ / "Sounds/Correct.wav", std::ios::binary | std::ios::trunc) << "RIFF garbage";
    Build();
    EXPECT_FALSE(manager->soundCorrect->hasClip());
    EXPECT_TRUE(manager->soundWrong->hasClip());
    manager->Play_CorrectClick();
    EXPECT_EQ(AllStarts(), 0);
}

// The game's own files: every effect and track the service names is shipped and readable.
TEST_F(SoundLibraryTest, TheGameShipsEverySoundTheServiceNames) {
    // Replaces the private folder that SetUp chose. Nothing is written here, and TearDown removes
    // only root_, so the game's assets are not touched.
    engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
    Build();
    EXPECT_FALSE(world->LogContains(engine::LogLevel::Warning, "Sounds not found"));
    for (const auto& e : SoundLibrary::Effects()) {
        SCOPED_TRACE(e.resource);
        // The reference is tested before it is followed, so an unset field fails the assertion
        // instead of crashing the test.
        ASSERT_TRUE((manager->*e.field) && (manager->*e.field)->hasClip());
        EXPECT_GT((manager->*e.field)->clip()->length(), 0.05);
        EXPECT_LT((manager->*e.field)->clip()->length(), 10.0) << "an effect, not a track";
    }
    for (const auto* tracks : {&manager->menuMusic, &manager->gameplayMusic})
        for (const auto& track : *tracks) {
            SCOPED_TRACE(track->gameObject()->name());
            ASSERT_TRUE(track->hasClip());
            EXPECT_GT(track->clip()->length(), 30.0) << "long enough that a random start point sounds different";
        }
}

}  // namespace
