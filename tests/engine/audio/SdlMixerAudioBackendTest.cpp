#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "platform/sdl/video/SdlMixerAudioBackend.h"
#include "platform/sdl/video/SdlMixerClipData.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace audio_tests;
using testing_support::TestWorld;

namespace {

// Sets the SDL audio driver for one test and puts the previous value back.
class DriverEnvironment {
public:
    explicit DriverEnvironment(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverEnvironment() {
        if (previous_.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
    DriverEnvironment(const DriverEnvironment&) = delete;
    DriverEnvironment& operator=(const DriverEnvironment&) = delete;

private:
    std::string previous_;
};

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Source") {
        auto* s = world.engine().CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }

    DriverEnvironment driver{"dummy"};
    TestWorld world;
    TempFile wav{"tone.wav", MakeWav(0.5, 22050, 1)};
};

TEST_F(SdlMixerAudioBackendTest, OpensOnTheDummyDriverAndPlaysAGeneratedWav) {
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_EQ(backend.voiceCount(), 32);

    auto clip = AudioClip::Load(wav.path());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), std::filesystem::path(wav.path()).stem().string());
    // Converted to the device's rate, the length stays what was written.
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);
    EXPECT_TRUE(clip->hasSamples());

    AudioSource* s = MakeSource(clip);
    s->Play();
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));
    EXPECT_EQ(backend.busyChannelCount(), 1);

    // Each way of restarting the voice keeps it sounding.
    s->SetPitch(1.3f);
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));
    s->SetTime(0.25);
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));
    s->SetLoop(true);
    s->SetTime(0.4);
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));
    s->SetVolume(0.3f);
    s->Pause();
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));  // a paused channel is held
    s->UnPause();

    s->Stop();
    EXPECT_FALSE(backend.IsVoiceSounding(s->voiceId()));
    EXPECT_EQ(backend.busyChannelCount(), 0);
    EXPECT_FALSE(world.LogContains(LogLevel::Warning, "Audio"));
}

struct OffsetCase {
    const char* label;
    double startAt;
    bool loop;
    float pitch;
    double expectSeconds;  // of the chunk handed to the channel, at the device rate
    double expectFirst;    // clip second its first frame comes from
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.label; }


class SdlStartOffsetTest : public SdlMixerAudioBackendTest, public ::testing::WithParamInterface<OffsetCase> {};

// The channel is given exactly what is left to hear: a tail from the position, a rotated lap
// when looping, in the pitched copy's time.
TEST_P(SdlStartOffsetTest, TheChannelPlaysFromThePosition) {
    const OffsetCase& c = GetParam();
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    auto clip = AudioClip::Load(wav.path());
    ASSERT_NE(clip, nullptr);
    auto* data = dynamic_cast<SdlMixerClipData*>(clip->data());
    const double frameSeconds = 1.0 / data->format().frequency;

    AudioSource* s = MakeSource(clip);
    s->SetLoop(c.loop);
    s->SetPitch(c.pitch);
    s->SetTime(c.startAt);
    s->Play();
    const Mix_Chunk* chunk = backend.VoiceChunk(s->voiceId());
    ASSERT_NE(chunk, nullptr);
    const int frameBytes = data->frameBytes();
    EXPECT_NEAR(double(chunk->alen / static_cast<Uint32>(frameBytes)) * frameSeconds, c.expectSeconds, 2 * frameSeconds);

    // Its first frame is the clip's frame at that point (read from the pitched copy).
    const SdlMixerChunk::Ptr pitched = data->AtPitch(c.pitch);
    const auto sourceFrame = static_cast<size_t>(std::lround(c.expectFirst / c.pitch / frameSeconds));
    EXPECT_EQ(std::memcmp(chunk->abuf, pitched->abuf + sourceFrame * static_cast<size_t>(frameBytes),
                          static_cast<size_t>(frameBytes)),
              0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlStartOffsetTest,
                         ::testing::Values(OffsetCase{"fromTheStart", 0, false, 1, 0.5, 0},
                                           OffsetCase{"tail", 0.2, false, 1, 0.3, 0.2},
                                           OffsetCase{"rotatedLap", 0.2, true, 1, 0.5, 0.2},
                                           OffsetCase{"tailAtDoubleSpeed", 0.2, false, 2, 0.15, 0.2},
                                           OffsetCase{"lapAtHalfSpeed", 0.1, true, 0.5f, 1.0, 0.1}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(SdlMixerAudioBackendTest, ClipsLoadFromBytesAndBadBytesAreRefused) {
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());

    auto clip = AudioClip::Load("Bundle/Click", MakeWav(0.25, 44100, 2));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Bundle/Click");
    EXPECT_NEAR(clip->length(), 0.25, 1e-3);

    std::vector<uint8_t> cut = MakeWav(0.25);
    cut.resize(30);
    const std::vector<std::vector<uint8_t>> damaged{{}, {'R', 'I', 'F', 'F'}, cut, std::vector<uint8_t>(500, 0xAB)};
    for (const auto& bytes : damaged) EXPECT_EQ(AudioClip::Load("Bundle/Broken", bytes), nullptr);
    EXPECT_EQ(AudioClip::Load("/no/such/sound.ogg"), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Bundle/Broken"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "/no/such/sound.ogg"));
}

TEST_F(SdlMixerAudioBackendTest, PitchResamplesTheClipAndCachesIt) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.audible());
    AudioBackend::SetCurrent(&backend);
    auto clip = AudioClip::Load(wav.path());
    ASSERT_NE(clip, nullptr);
    auto* data = dynamic_cast<SdlMixerClipData*>(clip->data());
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->canResample());

    const Uint32 frames = data->chunk()->alen / static_cast<Uint32>(data->frameBytes());
    EXPECT_EQ(data->AtPitch(1.0f), data->chunk());
    auto fast = data->AtPitch(2.0f);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->alen / static_cast<Uint32>(data->frameBytes()), (frames + 1) / 2);
    auto slow = data->AtPitch(0.5f);
    EXPECT_EQ(slow->alen / static_cast<Uint32>(data->frameBytes()), frames * 2);
    // Resampling keeps the signal: every second sample of the fast copy's source is its sample.
    Sint16 a, b;
    std::memcpy(&a, fast->abuf + 100 * data->frameBytes(), sizeof a);
    std::memcpy(&b, data->chunk()->abuf + 200 * data->frameBytes(), sizeof b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(data->AtPitch(2.001f), fast);  // the same hundredths: the cached copy

    for (float p : {1.1f, 1.2f, 1.3f, 1.4f}) data->AtPitch(p);
    EXPECT_NE(data->AtPitch(2.0f), fast);  // the oldest went; a voice holding it keeps it alive
}

TEST_F(SdlMixerAudioBackendTest, MoreSourcesThanVoicesCutTheOldestEffect) {
    SdlMixerAudioOptions options;
    options.voices = 4;
    SdlMixerAudioBackend backend(options);
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    auto clip = AudioClip::Load(wav.path());

    AudioSource* music = MakeSource(clip, "Music");
    music->SetLoop(true);
    music->Play();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < 6; ++i) {
        effects.push_back(MakeSource(clip, "Effect" + std::to_string(i)));
        effects.back()->Play();
    }
    EXPECT_EQ(backend.busyChannelCount(), 4);
    EXPECT_TRUE(backend.IsVoiceSounding(music->voiceId()));
    EXPECT_FALSE(backend.IsVoiceSounding(effects[0]->voiceId()));
    EXPECT_TRUE(backend.IsVoiceSounding(effects[5]->voiceId()));
    // The engine's view does not depend on what the mixer could hold.
    EXPECT_TRUE(effects[0]->isPlaying());
    int busyWarnings = 0;
    for (const auto& line : world.log()) busyWarnings += line.text.find("busy") != std::string::npos;
    EXPECT_EQ(busyWarnings, 1);
}

TEST_F(SdlMixerAudioBackendTest, ADeviceThatCannotOpenFallsBackToTheDummyDriver) {
    DriverEnvironment broken("no-such-driver");
    SdlMixerAudioBackend backend;
    EXPECT_TRUE(backend.audible());
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "no sound device"));
}

TEST_F(SdlMixerAudioBackendTest, WithNoDeviceAtAllSoundIsOffAndNothingBreaks) {
    DriverEnvironment broken("no-such-driver");
    SdlMixerAudioOptions options;
    options.dummyFallback = false;
    SdlMixerAudioBackend backend(options);
    AudioBackend::SetCurrent(&backend);
    EXPECT_FALSE(backend.audible());
    EXPECT_EQ(backend.driver(), "");
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "sound is off"));

    // Clips still have their lengths, so the game's timing is the same as with sound.
    auto clip = AudioClip::Load(wav.path());
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5, 1e-9);
    EXPECT_FALSE(clip->hasSamples());
    AudioSource* s = MakeSource(clip);
    s->SetPitch(1.5f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(backend.IsVoiceSounding(s->voiceId()));
    EXPECT_EQ(backend.busyChannelCount(), 0);
    world.StepFrames(30, 1.0 / 60.0);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 1);
}

TEST_F(SdlMixerAudioBackendTest, AnEffectWaitingForItsFirstPlaySoundsAtOnce) {
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    auto clip = AudioClip::LoadWhenPlayed(wav.path());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->awaitsFirstPlay());
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);

    // The first play decodes it and starts the voice in the same call, with the whole clip.
    AudioSource* s = MakeSource(clip);
    s->Play();
    EXPECT_FALSE(clip->awaitsFirstPlay());
    EXPECT_TRUE(backend.IsVoiceSounding(s->voiceId()));
    const auto* data = dynamic_cast<SdlMixerClipData*>(clip->data());
    ASSERT_NE(data, nullptr);
    const Mix_Chunk* chunk = backend.VoiceChunk(s->voiceId());
    ASSERT_NE(chunk, nullptr);
    EXPECT_NEAR(double(chunk->alen / static_cast<Uint32>(data->frameBytes())) / data->format().frequency, 0.5, 1e-3);
    // It ends on the simulated clock at its length, as a clip decoded at load does.
    world.StepFrames(27);
    EXPECT_TRUE(s->isPlaying());
    world.StepFrames(6);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(world.LogContains(LogLevel::Warning, "Audio"));
}

TEST_F(SdlMixerAudioBackendTest, AnEffectDamagedPastItsHeaderIsNamedOnceAndStaysSilent) {
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    // A header that reads (so the length is known) over an encoding nothing decodes.
    std::vector<uint8_t> bytes = MakeWav(0.5, 22050, 1);
    bytes[20] = 0x34, bytes[21] = 0x12;
    TempFile damaged{"damaged.wav", bytes};
    auto clip = AudioClip::LoadWhenPlayed(damaged.path());
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 0);

    AudioSource* s = MakeSource(clip);
    for (int i = 0; i < 3; ++i) {
        s->Play();
        EXPECT_FALSE(backend.IsVoiceSounding(s->voiceId()));
        world.StepFrames(40);
    }
    EXPECT_EQ(backend.busyChannelCount(), 0);
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, std::filesystem::path(damaged.path()).stem().string()));
}

// The mixer plays a buffer behind the engine's clock, so a sound the engine has ended may still
// hold its channel and its clip. A level's sounds must not stay in memory through the next ones:
// a voice whose source is destroyed goes at once, and one that ran out goes when the next sound
// starts, even while free channels remain.
TEST_F(SdlMixerAudioBackendTest, AnEndedVoiceLetsItsClipGo) {
    SdlMixerAudioBackend backend;
    AudioBackend::SetCurrent(&backend);
    ASSERT_TRUE(backend.audible());
    std::weak_ptr<AudioClip> destroyed, replaced;
    AudioSource* kept = nullptr;
    {
        auto first = AudioClip::Load(wav.path());
        auto second = AudioClip::Load(wav.path());
        ASSERT_TRUE(first && second);
        destroyed = first;
        replaced = second;
        GameObject* holder = world.engine().CreateObject("Destroyed");
        AudioSource* gone = holder->AddComponent<AudioSource>();
        gone->SetClip(first);
        gone->Play();
        kept = MakeSource(second, "Kept");
        kept->Play();
        world.StepSeconds(first->length() + 0.1);  // the engine's clock is past both ends
        EXPECT_FALSE(gone->isPlaying());
        EXPECT_FALSE(kept->isPlaying());
        world.engine().DestroyImmediate(holder);
        kept->SetClip(nullptr);
    }
    EXPECT_TRUE(destroyed.expired());

    Mix_HaltChannel(-1);  // the kept source's tail has run out in the mixer
    AudioSource* next = MakeSource(AudioClip::Load(wav.path()), "Next");
    next->Play();
    EXPECT_TRUE(replaced.expired());
    EXPECT_EQ(backend.busyChannelCount(), 1);
    EXPECT_TRUE(backend.IsVoiceSounding(next->voiceId()));
    AudioBackend::SetCurrent(nullptr);
}

TEST_F(SdlMixerAudioBackendTest, ClipsOutliveTheBackendThatDecodedThem) {
    std::shared_ptr<AudioClip> clip;
    {
        SdlMixerAudioBackend first;
        AudioBackend::SetCurrent(&first);
        clip = AudioClip::Load(wav.path());
        ASSERT_NE(clip, nullptr);
        MakeSource(clip, "Playing")->Play();
    }
    EXPECT_EQ(AudioBackend::Current(), nullptr);
    SdlMixerAudioBackend second;
    AudioBackend::SetCurrent(&second);
    AudioSource* s = MakeSource(clip, "Later");
    s->Play();
    // Converted for the earlier opening: not played, said once, no harm.
    EXPECT_FALSE(second.IsVoiceSounding(s->voiceId()));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "earlier opening"));
    AudioBackend::SetCurrent(nullptr);
}

}  // namespace
