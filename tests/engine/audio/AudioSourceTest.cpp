/*
 * Checks a sound source from two sides: what the source itself reports (playing, time, volume,
 * pitch) and what a recording backend was told about its voice. The fixture makes that backend
 * current before a test body runs, sources are built in a test world, and time advances only when
 * a test steps the world in 1/64 s frames. The tests then compare the source's state with the
 * recorded voice and events. A parameterised suite covers start positions, and a small coroutine
 * component runs volume fades over several frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using Kind = HeadlessAudioEvent::Kind;

namespace {

// Frames of 1/64 s keep every position exact in binary, so ends land on a known frame.
constexpr double kDt = 1.0 / 64.0;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioBackend::SetCurrent(&audio); }

    // The returned pointer belongs to its object in the world, so tests must not delete it or use
    // it after that object is destroyed.
    AudioSource* MakeSource(double clipSeconds, std::string name = "Source") {
        GameObject* o = world.engine().CreateObject(std::move(name));
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(audio.MakeClip("Tone", clipSeconds));
        return s;
    }
    // Rounds to whole frames: 0.25 s is 16 frames, 0.5 - kDt is 31, and 0 steps nothing.
    void StepSeconds(double seconds) { world.StepFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    // Looks the voice up afresh by the source's id. A missing voice fails the test but still
    // yields an empty record, so the remaining checks run without a null dereference.
    const HeadlessAudioVoice& Voice(const AudioSource* s) {
        const HeadlessAudioVoice* v = audio.voice(s->voiceId());
        EXPECT_NE(v, nullptr);
        // Static because a reference to it is returned and must stay valid after the call.
        static const HeadlessAudioVoice none;
        return v ? *v : none;
    }

    // Declared first so that it outlives the sources the world destroys.
    HeadlessAudioBackend audio;
    TestWorld world;
};

TEST_F(AudioSourceTest, PlayAndStopDriveTheVoice) {
    AudioSource* s = MakeSource(2.0);
    EXPECT_FALSE(s->isPlaying());
    // No voice exists before the first Play, so this asks the backend directly; Voice() would
    // count the null as a failure.
    EXPECT_EQ(audio.voice(s->voiceId()), nullptr);

    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Voice(s).playing);
    EXPECT_EQ(Voice(s).clip, "Tone");
    EXPECT_DOUBLE_EQ(Voice(s).startPosition, 0);

    StepSeconds(0.5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0);
    EXPECT_FALSE(Voice(s).playing);
    EXPECT_EQ(Voice(s).stops, 1);

    // A stopped source plays again from the start.
    StepSeconds(0.25);
    s->Play();
    EXPECT_DOUBLE_EQ(s->time(), 0);
    // The count goes on from the first start, so the source kept the same voice across the stop.
    EXPECT_EQ(Voice(s).starts, 2);
}

TEST_F(AudioSourceTest, AClipWithoutOneDoesNothing) {
    AudioSource* s = MakeSource(1.0);
    s->SetClip(nullptr);
    EXPECT_FALSE(s->hasClip());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsByItselfAtItsLength) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    // 31 more frames make 63 of the clip's 64, the last moment at which it must still be playing.
    StepSeconds(0.5 - kDt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 1.0 - kDt);

    world.Step(kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0);
    EXPECT_TRUE(Voice(s).ended);
    EXPECT_FALSE(Voice(s).playing);
    // Reaching the end is not a stop request, and it is reported once.
    EXPECT_EQ(Voice(s).stops, 0);
    // Steps well past the end so that a second End event would show up in the count.
    StepSeconds(0.5);
    EXPECT_EQ(audio.CountEvents(Kind::End, s->voiceId()), 1);
}

TEST_F(AudioSourceTest, LoopingClipWraps) {
    AudioSource* s = MakeSource(1.0);
    s->SetLoop(true);
    s->Play();
    // 144 frames are two laps of 64 and 16 more, so the position is 2.25 - 2 = 0.25.
    StepSeconds(2.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.25);
    EXPECT_DOUBLE_EQ(audio.VoicePosition(s->voiceId()), 0.25);
    // Wrapping round is not an end, so the backend must report none.
    EXPECT_EQ(audio.CountEvents(Kind::End), 0);
}

TEST_F(AudioSourceTest, PositionRunsOnRealTimeWhileGameTimeIsFrozen) {
    AudioSource* s = MakeSource(4.0);
    s->Play();
    // A scale of zero holds game time still while the stepped frames keep their real length of
    // 1/64 s.
    Time::SetTimeScale(0);
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(world.engine().time().time, 0);
    EXPECT_DOUBLE_EQ(s->time(), 1.0);
}

struct StartCase {
    const char* label;
    double startAt;      // given to SetTime before Play
    bool loop;
    float pitch;
    double stepSeconds;
    double expectStart;  // where the voice started, after clamping
    bool expectPlaying;
    double expectTime;
};

// GoogleTest finds this by argument type and prints the label for a failing case instead of the
// struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }


class PlayAtPositionTest : public AudioSourceTest, public ::testing::WithParamInterface<StartCase> {};

// Loop, pitch and time are set before Play, so the start position is checked first, before any
// frame can move it.
TEST_P(PlayAtPositionTest, StartsThereAndRunsFromThere) {
    const StartCase& c = GetParam();
    AudioSource* s = MakeSource(1.0);
    s->SetLoop(c.loop);
    s->SetPitch(c.pitch);
    s->SetTime(c.startAt);
    s->Play();
    EXPECT_DOUBLE_EQ(Voice(s).startPosition, c.expectStart);
    StepSeconds(c.stepSeconds);
    EXPECT_EQ(s->isPlaying(), c.expectPlaying);
    EXPECT_DOUBLE_EQ(s->time(), c.expectTime);
}

// With a 1 s clip, looping from 0.75 for 0.5 s reaches 1.25 and wraps to 0.25. At pitch 2, 0.25 s
// of real time moves the position by 0.5, from 0.25 to 0.75. A start past the end is clamped to
// 1.0 and is over at once, with no frame stepped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayAtPositionTest,
    ::testing::Values(StartCase{"inside", 0.75, false, 1, 0.125, 0.75, true, 0.875},
                      StartCase{"runsOutSooner", 0.75, false, 1, 0.25, 0.75, false, 0},
                      StartCase{"loopWrapsFromThere", 0.75, true, 1, 0.5, 0.75, true, 0.25},
                      StartCase{"pastTheEndIsTheEnd", 5.0, false, 1, 0, 1.0, false, 0},
                      StartCase{"beforeTheStartIsTheStart", -1.0, false, 1, 0.25, 0, true, 0.25},
                      StartCase{"pitchSpeedsThePosition", 0.25, false, 2, 0.25, 0.25, true, 0.75},
                      StartCase{"pitchShortensTheClip", 0, false, 2, 0.5, 0, false, 0}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(AudioSourceTest, PlayStartsWhereTheTimeWasSetAndOnlyOnce) {
    AudioSource* s = MakeSource(2.0);
    s->SetLoop(true);
    s->Play();
    StepSeconds(0.25);
    // A track restarted by "set a point, play" starts at that point even while it plays.
    s->SetTime(1.5);
    // Seeking while playing restarts the voice there at once, before Play is called.
    EXPECT_DOUBLE_EQ(Voice(s).startPosition, 1.5);
    s->Play();
    EXPECT_DOUBLE_EQ(s->time(), 1.5);
    EXPECT_DOUBLE_EQ(Voice(s).startPosition, 1.5);
    StepSeconds(0.25);
    EXPECT_DOUBLE_EQ(s->time(), 1.75);
    // The point is used up by that start: the next plain Play is from the beginning.
    s->Play();
    EXPECT_DOUBLE_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, StoppedSourceReportsTheTimeItWillStartAt) {
    AudioSource* s = MakeSource(2.0);
    s->SetTime(0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    // Stop also drops a start point set on a source that has not played yet.
    s->Stop();
    EXPECT_DOUBLE_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, PitchChangeMidPlayKeepsThePositionReached) {
    AudioSource* s = MakeSource(2.0);
    s->Play();
    StepSeconds(0.25);
    s->SetPitch(2);
    // Stops the test here if no pitch event was recorded, since back() on an empty list is
    // undefined.
    ASSERT_EQ(audio.CountEvents(Kind::Pitch), 1);
    EXPECT_DOUBLE_EQ(audio.events().back().position, 0.25);
    StepSeconds(0.25);
    // The new pitch counts from the change onwards: 0.25 at normal speed plus 0.25 * 2 gives 0.75.
    // Applying it to the whole run would give 1.0.
    EXPECT_DOUBLE_EQ(s->time(), 0.75);
    EXPECT_DOUBLE_EQ(audio.VoicePosition(s->voiceId()), 0.75);

    s->SetPitch(100);
    EXPECT_FLOAT_EQ(s->pitch(), AudioSource::kMaxPitch);
    s->SetPitch(0);
    EXPECT_FLOAT_EQ(s->pitch(), AudioSource::kMinPitch);
}

TEST_F(AudioSourceTest, LoopSwitchedOffMidPlayEndsAtTheEndOfThatLap) {
    AudioSource* s = MakeSource(1.0);
    s->SetLoop(true);
    s->Play();
    StepSeconds(1.5);
    s->SetLoop(false);
    // The loop change reaches the backend with the position inside the second lap, 1.5 - 1 = 0.5,
    // so 32 frames remain.
    EXPECT_DOUBLE_EQ(audio.events().back().position, 0.5);
    StepSeconds(0.5 - kDt);
    EXPECT_TRUE(s->isPlaying());
    world.Step(kDt);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(2.0);
    s->Play();
    StepSeconds(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // A full second passes while paused and must not count towards the position.
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio.CountEvents(Kind::Resume), 1);
    StepSeconds(0.25);
    EXPECT_DOUBLE_EQ(s->time(), 0.75);
    EXPECT_DOUBLE_EQ(audio.VoicePosition(s->voiceId()), 0.75);

    // A seek while paused restarts the voice there on resuming.
    s->Pause();
    s->SetTime(1.25);
    // Taken before resuming, because the check is that the seek adds one start rather than another
    // plain resume.
    const int startsBefore = Voice(s).starts;
    s->UnPause();
    EXPECT_EQ(Voice(s).starts, startsBefore + 1);
    EXPECT_DOUBLE_EQ(Voice(s).startPosition, 1.25);
    EXPECT_DOUBLE_EQ(s->time(), 1.25);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveObjectDoesNothing) {
    GameObject* parent = world.engine().CreateObject("Parent");
    GameObject* child = parent->CreateChild("Child");
    auto* s = child->AddComponent<AudioSource>();
    s->SetClip(audio.MakeClip("Tone", 1.0));
    parent->SetActive(false);

    s->Play();
    // The second call must stay silent: two refused plays give one warning.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 1);

    parent->SetActive(true);
    // The object is active again, so now the component's own switch alone must block Play.
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, DeactivationStopsAndReactivationDoesNotResume) {
    GameObject* parent = world.engine().CreateObject("Parent");
    auto* s = parent->CreateChild("Child")->AddComponent<AudioSource>();
    s->SetClip(audio.MakeClip("Tone", 2.0));
    s->Play();
    StepSeconds(0.5);

    parent->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(Voice(s).playing);
    EXPECT_EQ(Voice(s).stops, 1);

    parent->SetActive(true);
    // Gives a delayed resume the chance to show itself before the checks.
    StepSeconds(0.25);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, DisablingTheSourceStopsIt) {
    AudioSource* s = MakeSource(2.0);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(Voice(s).playing);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoice) {
    AudioSource* deferred = MakeSource(2.0, "Deferred");
    AudioSource* immediate = MakeSource(2.0, "Immediate");
    deferred->Play();
    immediate->Play();
    // The ids are copied now because the source pointers dangle once their objects are destroyed.
    const int deferredVoice = deferred->voiceId();
    const int immediateVoice = immediate->voiceId();

    world.engine().DestroyImmediate(immediate->gameObject());
    EXPECT_FALSE(audio.voice(immediateVoice)->playing);

    world.engine().Destroy(deferred->gameObject());
    // Destroy is deferred, so a frame is stepped before the voice is checked; DestroyImmediate
    // above needs none.
    world.Step(kDt);
    EXPECT_FALSE(audio.voice(deferredVoice)->playing);
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledWithAClip) {
    AudioSource* withClip = nullptr;
    AudioSource* withoutClip = nullptr;
    world.Build([&](Scene& scene) {
        withClip = scene.CreateObject("Ambience")->AddComponent<AudioSource>();
        withClip->SetClip(audio.MakeClip("Wind", 3.0));
        withClip->SetLoop(true);
        withClip->SetPlayOnAwake(true);
        withoutClip = scene.CreateObject("Empty")->AddComponent<AudioSource>();
        withoutClip->SetPlayOnAwake(true);
    });
    // Playing is expected as soon as Build returns, with no frame stepped.
    EXPECT_TRUE(withClip->isPlaying());
    EXPECT_FALSE(withoutClip->isPlaying());

    // Each enabling plays it again, from the start.
    StepSeconds(1.0);
    withClip->gameObject()->SetActive(false);
    withClip->gameObject()->SetActive(true);
    EXPECT_TRUE(withClip->isPlaying());
    EXPECT_DOUBLE_EQ(withClip->time(), 0);
}

TEST_F(AudioSourceTest, NewClipStopsThePlayingOne) {
    AudioSource* s = MakeSource(2.0);
    s->Play();
    s->SetClip(audio.MakeClip("Other", 1.0));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Voice(s).stops, 1);
    EXPECT_EQ(s->clip()->name(), "Other");
}

TEST_F(AudioSourceTest, VolumeIsHeldWithinRangeAndMuteKeepsIt) {
    struct Case {
        float given, kept;
    };
    AudioSource* s = MakeSource(1.0);
    // NaN needs its own handling, since std::clamp would hand it back unchanged; here it must
    // become 0.
    for (const Case& c : {Case{0.4f, 0.4f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{NAN, 0}}) {
        s->SetVolume(c.given);
        EXPECT_FLOAT_EQ(s->volume(), c.kept) << c.given;
    }
    s->SetVolume(0.8f);
    s->Play();
    s->SetMute(true);
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    // Mute silences the voice, while the source keeps the volume to return to.
    EXPECT_FLOAT_EQ(Voice(s).volume, 0);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(Voice(s).volume, 0.8f);
}

// Fades as the game's sound service runs them: a volume step per frame, on a persistent host.
class Fader : public Component {
public:
    // Expects a positive step; with zero the loop would not reach a target above zero. The first
    // step is taken before the first wait.
    Routine FadeIn(AudioSource* source, float step) {
        // Read before the volume is zeroed, or the target would be 0.
        const float target = source->volume();
        source->SetVolume(0);
        // Set before Play, which uses the point up as its start.
        source->SetTime(source->clip()->length() * 0.5);
        source->Play();
        while (true) {
            // The cap lands exactly on the target: with target 0.8 and step 0.5 the volumes are
            // 0.5, then 0.8.
            source->SetVolume(std::min(target, source->volume() + step));
            if (source->volume() >= target) co_return;
            co_await NextFrame{};
        }
    }
    Routine FadeOut(AudioSource* source, float step) {
        const float saved = source->volume();
        while (true) {
            if (source->volume() <= 0) {
                source->Stop();
                // Restored after Stop, so the voice is not heard jumping back to full volume.
                source->SetVolume(saved);
                co_return;
            }
            source->SetVolume(std::max(0.0f, source->volume() - step));
            co_await NextFrame{};
        }
    }
};

TEST_F(AudioSourceTest, VolumeFadesOverFrames) {
    AudioSource* music = MakeSource(60.0, "Music");
    music->SetLoop(true);
    auto* fader = world.engine().CreateObject("SoundManager")->AddComponent<Fader>();

    fader->StartCoroutine(fader->FadeIn(music, 0.5f));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_DOUBLE_EQ(Voice(music).startPosition, 30.0);
    world.Step(kDt);
    // 0 comes from the start, 0.5 from the step taken inside StartCoroutine, and 1 from the first
    // frame.
    EXPECT_EQ(Voice(music).volumes, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(music->volume(), 1);

    fader->StartCoroutine(fader->FadeOut(music, 0.5f));
    EXPECT_FLOAT_EQ(Voice(music).volume, 0.5f);
    world.Step(kDt);
    // Silence is reached one frame before the stop, because FadeOut tests the volume at the top of
    // its next pass.
    EXPECT_FLOAT_EQ(Voice(music).volume, 0);
    EXPECT_TRUE(music->isPlaying());
    world.Step(kDt);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Voice(music).stops, 1);
    // The saved volume comes back for the next fade in.
    EXPECT_FLOAT_EQ(music->volume(), 1);
}

TEST_F(AudioSourceTest, SourcesKeepTheirStateWithNoBackend) {
    // Undoes SetUp's choice; clips can still be made, as MakeSource asks the fixture's backend
    // directly.
    AudioBackend::SetCurrent(nullptr);
    AudioSource* s = MakeSource(1.0);
    s->Play();
    StepSeconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    StepSeconds(0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(AudioSourceTest, ManySourcesPlayAtOnce) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        // Clip i lasts 32 + i frames, so after 32 frames the first has ended and the second has
        // one left.
        sources.push_back(MakeSource(0.5 + i * kDt, "S" + std::to_string(i)));
        sources.back()->Play();
    }
    EXPECT_EQ(audio.playingCount(), 40);
    StepSeconds(0.5);
    // The shortest has ended, one more each frame after.
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
    EXPECT_EQ(audio.playingCount(), 39);
}

}  // namespace
