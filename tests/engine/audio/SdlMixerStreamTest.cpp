/*
 * Checks that audio streamed piece by piece from its encoded bytes gives the samples of the same
 * bytes decoded whole. The fixture makes an SdlMixerAudioBackend current under SDL's dummy driver,
 * reads the device's format into a Target and decodes a reference chunk, against which the tests
 * compare the buffers SdlMixerStream fills. The later tests go through AudioClip and AudioSource
 * instead, to see which kind of clip data a load picks and that a playing source takes up a mixer
 * channel. The chunk and the last stream are released before the backend is withdrawn.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioFileProbe.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "platform/sdl/video/SdlMixerAudioBackend.h"
#include "platform/sdl/video/SdlMixerClipData.h"
#include "platform/sdl/video/SdlMixerStream.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A shipped track: stereo at 44.1 kHz, the device's own format, so streamed and whole decodes
// meet sample for sample.
const std::string kTrack = std::string(SEEKSCAPE_SOURCE_DIR) + "/assets/Music/Menu2.ogg";
// Two channels of 16-bit samples: frame indexes are multiplied by this to get byte offsets, so
// frame 100 starts at byte 400.
constexpr int kFrameBytes = 4;
constexpr int kRate = 44100;

// A file that cannot be opened gives an empty vector, not an error; SetUp turns that into a
// failure naming the path.
std::shared_ptr<const std::vector<std::uint8_t>> ReadTrack() {
    std::ifstream in(kTrack, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

// The largest difference between two runs of 16-bit samples: decoders may round apart by a step.
int LargestDifference(const std::uint8_t* a, const std::uint8_t* b, size_t bytes) {
    int worst = 0;
    // The i + 1 bound leaves out an odd last byte, so the two-byte copies stay inside both runs.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        Sint16 x, y;
        std::memcpy(&x, a + i, 2);
        std::memcpy(&y, b + i, 2);
        // Taken as int because the span from -32768 to 32767 is 65535, more than 16 bits hold.
        worst = std::max(worst, std::abs(int(x) - int(y)));
    }
    return worst;
}

// The encoded bytes are read by a member initializer, before SetUp decodes them, so a derived
// fixture can replace them in its own SetUp.
class SdlMixerStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioBackend::SetCurrent(backend.get());
        ASSERT_TRUE(backend->audible());
        // Both sides use the device's format: Mix_LoadWAV_RW converts the reference to it and the
        // streams are opened with it as their target. That is what makes them comparable byte by
        // byte.
        Mix_QuerySpec(&target.frequency, &target.sampleFormat, &target.channels);
        ASSERT_EQ(target.frequency, kRate);
        ASSERT_EQ(target.channels, 2);
        ASSERT_FALSE(bytes->empty()) << kTrack;
        // The closing 1 makes SDL_mixer free the RWops itself; the memory under it stays with
        // `bytes`.
        whole = SdlMixerChunk::Own(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
        ASSERT_NE(whole, nullptr);
    }
    void TearDown() override {
        last.reset();
        whole.reset();
        AudioBackend::SetCurrent(nullptr);
    }

    // Opens a stream on the fixture's bytes and pulls exactly bytesWanted from it. The stream is
    // kept in `last`, so that a test can still ask for its state. If it does not open, a failure
    // is recorded, `last` is null and the buffer comes back with only its filler.
    std::vector<std::uint8_t> Stream(double at, bool loop, size_t bytesWanted, float pitch = 1) {
        std::string error;
        auto stream = SdlMixerStream::Open(bytes, target, at, pitch, loop, error);
        EXPECT_NE(stream, nullptr) << error;
        // The filler is not zero, so a byte that Fill leaves untouched cannot pass for silence.
        std::vector<std::uint8_t> out(bytesWanted, 0x55);
        // In pieces of odd sizes, as the mixer hands them round a looping chunk's end.
        for (size_t done = 0; stream && done < out.size();) {
            // The sizes run 4096, 1000, 1000 and round again: done is 0, 4096, 5096, then 6096,
            // which divides by 3 once more. Both are multiples of the frame size, so no frame is
            // split.
            const size_t piece = std::min<size_t>(out.size() - done, done % 3 == 0 ? 4096 : 1000);
            stream->Fill(out.data() + done, static_cast<int>(piece));
            done += piece;
        }
        last = std::move(stream);
        return out;
    }

    std::unique_ptr<SdlMixerAudioBackend> backend = std::make_unique<SdlMixerAudioBackend>();
    SdlMixerStream::Target target;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = ReadTrack();
    SdlMixerChunk::Ptr whole;
    std::unique_ptr<SdlMixerStream> last;
};

struct StreamCase {
    const char* label;
    double at;       // seconds into the track; below 0, before its end
    bool loop;
    double seconds;  // streamed
    bool wav = false;  // a long WAV in the device's format instead of the shipped track
};

// GoogleTest prints the parameter through this in its messages; without it a case would show as
// raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.label; }

class SdlMixerStreamCaseTest : public SdlMixerStreamTest, public ::testing::WithParamInterface<StreamCase> {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which decodes `whole` from `bytes`. Swapped afterwards,
        // the stream would be measured against the shipped track. Twenty seconds leave room for
        // the case that starts at 12.25.
        if (GetParam().wav)
            bytes = std::make_shared<const std::vector<std::uint8_t>>(audio_tests::MakeWav(20, kRate, 2));
        SdlMixerStreamTest::SetUp();
    }
};

// What the channel hears is the whole decode's samples from the position, lapping from the
// start when it loops.
TEST_P(SdlMixerStreamCaseTest, StreamsTheSamplesTheWholeDecodeHolds) {
    const StreamCase& c = GetParam();
    const size_t frames = whole->alen / kFrameBytes;
    // A negative position counts back from the end: -0.2 in the 20 second WAV becomes 19.8.
    const double at = c.at < 0 ? double(frames) / kRate + c.at : c.at;
    const auto from = static_cast<size_t>(std::llround(at * kRate)) % frames;
    const auto count = static_cast<size_t>(c.seconds * kRate);
    const std::vector<std::uint8_t> got = Stream(at, c.loop, count * kFrameBytes);

    std::vector<std::uint8_t> expected(count * kFrameBytes);
    // The modulo laps the reference. In wavAcrossTheLoop `from` is 873180 of 882000 frames and
    // count is 17640, so 8820 frames come from the tail and the next 8820 from the start.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(expected.data() + i * kFrameBytes, whole->abuf + ((from + i) % frames) * kFrameBytes, kFrameBytes);
    EXPECT_LE(LargestDifference(got.data(), expected.data(), expected.size()), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlMixerStreamCaseTest,
                         ::testing::Values(StreamCase{"fromTheStart", 0, false, 0.5},
                                           StreamCase{"fromAPosition", 12.25, false, 0.3},
                                           StreamCase{"acrossTheLoop", -0.2, true, 0.4},
                                           StreamCase{"wavFromTheStart", 0, false, 0.5, true},
                                           StreamCase{"wavFromAPosition", 12.25, false, 0.3, true},
                                           StreamCase{"wavAcrossTheLoop", -0.2, true, 0.4, true}),
                         [](const auto& test) { return std::string(test.param.label); });

// Starts 0.1 s before the end and asks for 0.3 s, so about two thirds of the buffer lie past the
// last sample.
TEST_F(SdlMixerStreamTest, ANonLoopingStreamEndsInSilenceAndSaysSo) {
    const double length = double(whole->alen / kFrameBytes) / kRate;
    const std::vector<std::uint8_t> got = Stream(length - 0.1, false, static_cast<size_t>(0.3 * kRate) * kFrameBytes);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->finished());
    // Eight frames of slack after the 4410 that remain, for rounding of the start position. From
    // there on each byte has to be exactly zero.
    const size_t tailEnd = static_cast<size_t>(0.1 * kRate + 8) * kFrameBytes;
    for (size_t i = tailEnd; i < got.size(); ++i) ASSERT_EQ(got[i], 0) << "byte " << i;
    // Started past the end, there is nothing to hear from the first buffer.
    std::string error;
    auto past = SdlMixerStream::Open(bytes, target, length + 1, 1, false, error);
    ASSERT_NE(past, nullptr) << error;
    EXPECT_TRUE(past->finished());
}

TEST_F(SdlMixerStreamTest, DoubleSpeedPlaysEveryOtherFrame) {
    const std::vector<std::uint8_t> got = Stream(1.0, false, 2000 * kFrameBytes, 2.0f);
    // Halving the rate averages neighbours, so compare against the whole decode loosely, past
    // the converter's settling.
    const size_t from = kRate;
    double error = 0;
    // Output frame i stands against source frame from + 2 * i, so i = 200 meets frame 44500. Only
    // the left sample of each frame is compared.
    for (size_t i = 200; i < 2000; ++i) {
        Sint16 x, y;
        std::memcpy(&x, got.data() + i * kFrameBytes, 2);
        std::memcpy(&y, whole->abuf + (from + 2 * i) * kFrameBytes, 2);
        error += std::abs(int(x) - int(y));
    }
    // 1800 is the number of frames compared, 200 to 1999, which makes this a mean difference per
    // sample.
    EXPECT_LT(error / 1800, 600);
}

TEST_F(SdlMixerStreamTest, LongClipsAreKeptCompressedAndPlayThroughTheirChannel) {
    auto clip = AudioClip::Load(kTrack);
    ASSERT_NE(clip, nullptr);
    // The cast gives null if the load chose another kind of clip data, so it tells a streamed clip
    // from a decoded one.
    const auto* data = dynamic_cast<const SdlMixerStreamedClipData*>(clip->data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bytes()->size(), bytes->size());  // not the tens of MB decoded
    EXPECT_NEAR(clip->length(), *AudioFileProbe::LengthOfFile(kTrack), 1e-6);
    EXPECT_NEAR(clip->length(), double(whole->alen / kFrameBytes) / kRate, 0.01);

    TestWorld world;
    auto* source = world.engine().CreateObject("Music")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(backend->IsVoiceSounding(source->voiceId()));
    EXPECT_EQ(backend->busyChannelCount(), 1);
    source->SetTime(20);
    source->SetPitch(1.2f);
    // A paused voice still counts as sounding and keeps its channel; the Stop below is what gives
    // it up.
    source->Pause();
    EXPECT_TRUE(backend->IsVoiceSounding(source->voiceId()));
    source->UnPause();
    source->Stop();
    EXPECT_FALSE(backend->IsVoiceSounding(source->voiceId()));
    EXPECT_EQ(backend->busyChannelCount(), 0);
    EXPECT_FALSE(world.LogContains(LogLevel::Warning, "Audio"));
}

// A place's ambience comes from its bundle as a long WAV: it is kept as its bytes and streamed,
// converted from its own rate and channels, not decoded whole.
TEST_F(SdlMixerStreamTest, ALongWavFromABundleIsStreamed) {
    // Mono at a quarter of the device's rate, so the stream has to convert both the rate and the
    // channels.
    const std::vector<std::uint8_t> ambience = audio_tests::MakeWav(15, 11025, 1);
    auto clip = AudioClip::Load("Level1/sounds/ambience", ambience);
    ASSERT_NE(clip, nullptr);
    const auto* data = dynamic_cast<const SdlMixerStreamedClipData*>(clip->data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bytes()->size(), ambience.size());
    EXPECT_NEAR(clip->length(), 15, 1e-6);

    std::string error;
    auto stream = SdlMixerStream::Open(data->bytes(), target, 2, 1, true, error);
    ASSERT_NE(stream, nullptr) << error;
    std::vector<std::uint8_t> out(4096 * kFrameBytes);
    stream->Fill(out.data(), static_cast<int>(out.size()));
    // The tone, converted to the device's two channels: both carry it.
    int loudest = 0;
    for (size_t i = 0; i + kFrameBytes <= out.size(); i += kFrameBytes) {
        Sint16 left, right;
        std::memcpy(&left, out.data() + i, 2);
        std::memcpy(&right, out.data() + i + 2, 2);
        EXPECT_EQ(left, right);
        // Silence would pass the equality check too; the peak shows that the tone really came
        // through.
        loudest = std::max(loudest, std::abs(int(left)));
    }
    EXPECT_GT(loudest, 2500);

    TestWorld world;
    auto* source = world.engine().CreateObject("Ambience")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(backend->IsVoiceSounding(source->voiceId()));
    EXPECT_FALSE(world.LogContains(LogLevel::Warning, "Audio"));
}

TEST_F(SdlMixerStreamTest, ABrokenLongClipIsRefusedAtLoad) {
    // The headers after the first page spoilt: the length still reads, the decoder cannot start.
    std::vector<std::uint8_t> broken = *bytes;
    for (size_t i = 120; i < 4000; ++i) broken[i] = static_cast<std::uint8_t>(i * 7);
    // A length that still reads shows that the refusal below comes from trying the decoder, not
    // from the length probe.
    ASSERT_TRUE(AudioFileProbe::LengthSeconds(broken));
    TestWorld world;
    EXPECT_EQ(AudioClip::Load("Broken", broken), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Audio clip 'Broken' does not decode"));
}

TEST_F(SdlMixerStreamTest, ClipsShorterThanTheStreamingLengthDecodeWhole) {
    // The reference chunk was made under the old backend, so it goes first; then the backend is
    // withdrawn, and only then destroyed, so the current pointer never dangles.
    whole.reset();
    AudioBackend::SetCurrent(nullptr);
    backend.reset();
    SdlMixerAudioOptions options;
    // No real clip is this long, so even the track that the other tests see streamed is decoded
    // whole.
    options.streamFromSeconds = 1e9;
    backend = std::make_unique<SdlMixerAudioBackend>(options);
    AudioBackend::SetCurrent(backend.get());
    auto clip = AudioClip::Load(kTrack);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(dynamic_cast<const SdlMixerClipData*>(clip->data()), nullptr);
}

}  // namespace
