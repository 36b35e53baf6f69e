/*
 * Checks that the length of a sound is read from its WAV or Ogg Vorbis header alone, and that
 * AudioClip::Load uses it with and without a backend. The helpers build small files in memory, and
 * the table damages some of them at fixed offsets to show that bad input gives no length. The
 * loading tests then follow registered, measured and failing clips through the headless backend.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileProbe.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace audio_tests;

namespace {

// One Ogg page holding one packet (under 255 bytes). The probe reads no checksum.
std::vector<uint8_t> OggPage(uint64_t granule, uint32_t serial, const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> out;
    PutTag(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // flags
    // The 64-bit granule position goes out as two halves, the low one first.
    PutU32(out, static_cast<uint32_t>(granule));
    PutU32(out, static_cast<uint32_t>(granule >> 32));
    PutU32(out, serial);
    PutU32(out, 0);  // sequence
    PutU32(out, 0);  // checksum
    // One segment, whose size byte follows. A size of 255 would mean that the packet continues in
    // a further segment, hence the limit on the packet's length.
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

std::vector<uint8_t> VorbisIdPacket(uint32_t rate) {
    std::vector<uint8_t> p{1, 'v', 'o', 'r', 'b', 'i', 's'};
    PutU32(p, 0);   // version
    p.push_back(2); // channels
    PutU32(p, rate);
    // The fields so far take 7 + 4 + 1 + 4 = 16 bytes; zeros fill the packet up to the 30 bytes of
    // a Vorbis identification header.
    p.resize(30, 0);
    return p;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ProbeCase {
    const char* label;
    std::vector<uint8_t> bytes;
    std::optional<double> length;
};

// GoogleTest finds this by its name and prints the label in place of the whole byte vector.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.label; }


std::vector<ProbeCase> Cases() {
    std::vector<uint8_t> truncated = MakeWav(1.0, 8000, 1);
    // One second of mono at 8000 Hz takes 16000 bytes of data, so cutting 8000 leaves 0.5 s. The
    // expected length follows the bytes present, not the size field.
    truncated.resize(truncated.size() - 8000);  // half the data missing, size field unchanged
    std::vector<uint8_t> noFmt = MakeWav(1.0);
    // Offset 12 is the id of the first chunk, after the 12 bytes of the RIFF header, so the format
    // chunk is no longer recognised.
    std::copy_n("junk", 4, noFmt.begin() + 12);
    std::vector<uint8_t> zeroRate = MakeWav(1.0);
    // The rate divides the data size to give the length, so zero must be caught and give no
    // length.
    std::fill_n(zeroRate.begin() + 28, 4, 0);  // byte rate
    std::vector<uint8_t> hugeChunk = MakeWav(1.0);
    std::fill_n(hugeChunk.begin() + 16, 4, 0xff);  // fmt chunk claims 4 GB
    // The Vorbis rows share this serial. Their length is the last valid granule position of this
    // stream divided by the sample rate: (96000 + 24000) / 48000 = 2.5. A page with another serial
    // is passed over, and so is one whose granule is all ones, which in Ogg means that no packet
    // ends on it.
    const uint32_t serial = 77;
    return {
        {"monoWav", MakeWav(0.5, 22050, 1), 0.5},
        {"stereoWav", MakeWav(0.25, 44100, 2), 0.25},
        {"oddChunkBeforeData", MakeWav(0.5, 8000, 1, true), 0.5},
        {"truncatedWavPlaysWhatIsThere", truncated, 0.5},
        {"wavWithoutFormat", noFmt, std::nullopt},
        {"wavWithZeroByteRate", zeroRate, std::nullopt},
        {"wavChunkPastTheEnd", hugeChunk, std::nullopt},
        {"vorbis", Concat({OggPage(0, serial, VorbisIdPacket(48000)), OggPage(48000, serial, {1, 2}),
                           OggPage(96000 + 24000, serial, {3})}),
         2.5},
        {"vorbisLastPageOfAnotherStreamIgnored",
         Concat({OggPage(0, serial, VorbisIdPacket(44100)), OggPage(44100, serial, {1}), OggPage(999999, 5, {2})}),
         1.0},
        {"vorbisLastPageWithoutGranule",
         Concat({OggPage(0, serial, VorbisIdPacket(8000)), OggPage(16000, serial, {1}), OggPage(UINT64_MAX, serial, {2})}),
         2.0},
        {"oggButNotVorbis", Concat({OggPage(0, serial, {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'})}), std::nullopt},
        {"oggCutInsideItsFirstPage", {'O', 'g', 'g', 'S', 0, 0, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"text", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
    };
}

class AudioFileProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(AudioFileProbeTest, ReadsTheLengthOrNothing) {
    const ProbeCase& c = GetParam();
    auto length = AudioFileProbe::LengthSeconds(c.bytes);
    // An assert, so that the comparison below runs when both sides hold a value.
    ASSERT_EQ(length.has_value(), c.length.has_value());
    if (length) {
        EXPECT_NEAR(*length, *c.length, 1e-9);
    }
}

// The label becomes part of the test's name, so labels must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, AudioFileProbeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return std::string(test.param.label); });

class ClipLoadingTest : public ::testing::Test {
protected:
    HeadlessAudioBackend audio;
    testing_support::TestWorld world;
};

TEST_F(ClipLoadingTest, HeadlessClipsComeFromRegistrationsOrTheFileHeader) {
    AudioBackend::SetCurrent(&audio);
    // No such file is needed: the length comes from the registration, and the clip's name is the
    // path without folder and extension.
    audio.AddClip("sounds/Theme.ogg", 42.0);
    auto registered = AudioClip::Load("sounds/Theme.ogg");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name(), "Theme");
    EXPECT_DOUBLE_EQ(registered->length(), 42.0);

    TempFile wav("click.wav", MakeWav(0.125, 8000));
    // This path is not registered, so the length is measured from the file's header. No samples
    // are kept.
    auto measured = AudioClip::Load(wav.path());
    ASSERT_NE(measured, nullptr);
    EXPECT_NEAR(measured->length(), 0.125, 1e-9);
    EXPECT_FALSE(measured->hasSamples());

    const std::vector<uint8_t> garbage{'n', 'o', 'p', 'e'};
    // A failed load gives null for bytes in memory and for a missing file alike, and each leaves a
    // warning with the name it was given.
    EXPECT_EQ(AudioClip::Load("bundle/Broken", garbage), nullptr);
    EXPECT_EQ(AudioClip::Load("/no/such/file.wav"), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "bundle/Broken"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "/no/such/file.wav"));
}

TEST_F(ClipLoadingTest, WithoutABackendClipsAreSilentWithTheirLength) {
    // With no backend to make the clip, Load still reads the header, so code that waits for a
    // sound to end keeps its timing.
    AudioBackend::SetCurrent(nullptr);
    auto clip = AudioClip::Load("Pop", MakeWav(0.75, 8000, 2));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Pop");
    EXPECT_NEAR(clip->length(), 0.75, 1e-9);
    EXPECT_FALSE(clip->hasSamples());
}

}  // namespace
