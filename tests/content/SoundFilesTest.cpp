// Checks the game's sound files: every sound a level picture names, every effect of the sound
// service and the music tracks. SDL_mixer plays what it can decode and says little about what
// it cannot, and a bundle's sounds arrive as downloaded bytes, so a file in the wrong format, cut
// short or clipping would only show up as silence or a crackle on a player's phone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/text/XmlDocument.h"
#include "engine/text/XmlNode.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// -1 dBFS: louder than this clips once the mixer adds the music and a second effect.
constexpr int kPeakLimit = 29204;
// -30 dBFS: anything quieter is a file that went wrong, not a soft sound.
constexpr int kSilentBelow = 1036;
// A one-shot that starts or ends away from zero clicks; -54 dBFS is inaudible.
constexpr int kEdgeLimit = 64;

struct PcmWav {
    unsigned channels = 0;
    unsigned rate = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double Seconds() const { return double(samples.size()) / channels / rate; }
};

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
bool Tag(const Bytes& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// A RIFF WAVE file holding 16-bit PCM, read strictly: the sizes must add up, so a file cut
// short by a failed download or a bad commit is caught, not played as far as it goes.
std::optional<PcmWav> ParsePcmWav(const Bytes& b, std::string& why) {
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    if (std::size_t(U32(b, 4)) + 8 != b.size()) {
        why = "RIFF size " + std::to_string(U32(b, 4)) + " does not match a file of " + std::to_string(b.size()) +
              " bytes";
        return std::nullopt;
    }
    PcmWav wav;
    bool haveFormat = false;
    unsigned blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            why = "chunk runs past the end of the file";
            return std::nullopt;
        }
        if (Tag(b, at, "fmt ")) {
            if (size < 16) {
                why = "format chunk too short";
                return std::nullopt;
            }
            const unsigned format = U16(b, body);
            wav.channels = U16(b, body + 2);
            wav.rate = U32(b, body + 4);
            const std::uint32_t byteRate = U32(b, body + 8);
            blockAlign = U16(b, body + 12);
            const unsigned bits = U16(b, body + 14);
            if (format != 1) {
                why = "format " + std::to_string(format) + ", not PCM";
                return std::nullopt;
            }
            if (bits != 16) {
                why = std::to_string(bits) + "-bit samples";
                return std::nullopt;
            }
            if (wav.channels < 1 || wav.channels > 2) {
                why = std::to_string(wav.channels) + " channels";
                return std::nullopt;
            }
            if (wav.rate < 8000 || wav.rate > 48000) {
                why = "sample rate " + std::to_string(wav.rate);
                return std::nullopt;
            }
            if (blockAlign != wav.channels * 2 || byteRate != wav.rate * blockAlign) {
                why = "block align or byte rate disagree with the format";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) {
                why = "data before the format chunk";
                return std::nullopt;
            }
            if (size % blockAlign != 0 || size == 0) {
                why = "data is not a whole number of frames";
                return std::nullopt;
            }
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = std::int16_t(U16(b, body + 2 * i));
            return wav;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    why = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Limits {
    double shortest;
    double longest;
};

// Checks a one-shot sound file and reports every problem against its name.
void ExpectGoodOneShot(const fs::path& path, Limits limits) {
    const std::optional<Bytes> bytes = ReadFile(path);
    if (!bytes) {
        ADD_FAILURE() << path << " is missing";
        return;
    }
    std::string why;
    const std::optional<PcmWav> wav = ParsePcmWav(*bytes, why);
    if (!wav) {
        ADD_FAILURE() << path << ": " << why;
        return;
    }
    EXPECT_GE(wav->Seconds(), limits.shortest) << path;
    EXPECT_LE(wav->Seconds(), limits.longest) << path;
    int peak = 0;
    for (std::int16_t s : wav->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, kPeakLimit) << path << " clips";
    EXPECT_GE(peak, kSilentBelow) << path << " is nearly silent";
    for (unsigned ch = 0; ch < wav->channels; ++ch) {
        EXPECT_LE(std::abs(int(wav->samples[ch])), kEdgeLimit) << path << " starts with a click";
        EXPECT_LE(std::abs(int(wav->samples[wav->samples.size() - wav->channels + ch])), kEdgeLimit)
            << path << " ends with a click";
    }
}

// ---------------------------------------------------------------- the pictures' sounds

fs::path AssetsRoot() { return engine::Resources::Root(); }

// Built-in locations under assets/, downloadable ones as bundle sources beside it.
std::vector<fs::path> LocationFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& parent : {AssetsRoot(), AssetsRoot().parent_path() / "content" / "bundles"}) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && name.rfind("Level", 0) == 0 && fs::exists(entry.path() / "SceneHolder.prefab"))
                folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

bool IsSoundName(std::string_view value) {
    auto endsWith = [&](std::string_view end) {
        return value.size() > end.size() && value.substr(value.size() - end.size()) == end;
    };
    return endsWith(".wav") || endsWith(".ogg");
}

void CollectSounds(const engine::XmlNode& node, std::set<std::string>& names) {
    for (const auto& [attribute, value] : node.Attributes())
        if (IsSoundName(value)) names.insert(value);
    for (const engine::XmlNode& child : node.Children()) CollectSounds(child, names);
}

// Every sound file a picture names in any attribute (an object's click and idle sound, the
// clip of an audio source), relative to the location's folder.
std::set<std::string> SoundsNamedBy(const fs::path& folder) {
    std::set<std::string> names;
    const std::optional<Bytes> bytes = ReadFile(folder / "SceneHolder.prefab");
    if (!bytes) {
        ADD_FAILURE() << folder << ": no SceneHolder.prefab";
        return names;
    }
    std::string error;
    const std::string text(bytes->begin(), bytes->end());
    const std::optional<engine::XmlDocument> doc = engine::XmlDocument::Parse(text, &error);
    if (!doc) {
        ADD_FAILURE() << folder << "/SceneHolder.prefab does not parse: " << error;
        return names;
    }
    CollectSounds(doc->Root(), names);
    return names;
}

Limits LimitsForPictureSound(const std::string& name) {
    const std::string file = fs::path(name).filename().string();
    if (file.rfind("click_", 0) == 0) return {0.05, 2.0};
    if (file.rfind("idle_", 0) == 0) return {0.2, 5.0};
    // Ambient beds are played from their start every half minute or so.
    if (file.rfind("ambient_", 0) == 0) return {5.0, 30.0};
    return {0.05, 30.0};
}

TEST(SoundFilesTest, EverySoundALevelPictureNamesIsAGoodPcmWave) {
    const std::vector<fs::path> folders = LocationFolders();
    // Three built-in locations and the downloadable ones; none found means a wrong path.
    ASSERT_GE(folders.size(), 3u);
    std::size_t checked = 0;
    for (const fs::path& folder : folders) {
        for (const std::string& name : SoundsNamedBy(folder)) {
            SCOPED_TRACE(folder.filename().string() + "/" + name);
            EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".wav") << "the pictures name WAV files";
            ExpectGoodOneShot(folder / name, LimitsForPictureSound(name));
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

TEST(SoundFilesTest, ALocationCarriesNoSoundItsPictureDoesNotName) {
    // A bundle is downloaded whole; a forgotten file is weight every player pays for.
    for (const fs::path& folder : LocationFolders()) {
        const std::set<std::string> named = SoundsNamedBy(folder);
        std::error_code error;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || !IsSoundName(entry.path().string())) continue;
            const std::string relative = fs::relative(entry.path(), folder).generic_string();
            EXPECT_TRUE(named.count(relative)) << folder.filename() << "/" << relative << " is not named by its picture";
        }
    }
}

// ---------------------------------------------------------------- the sound service's files

// Every audio source of the sound service with its file under assets/Sounds: the source's
// name without "sound", capitalised.
const char* const kEffectFiles[] = {
    "ButtonClick", "Correct", "EyeBlink", "FinishMenuCoinsReward", "FinishMenuNextStar",
    "FinishMenuPointsWon", "FinishMenuStarsWon", "FinishScreen", "HintClicked", "HintInactive",
    "LevelFinished", "LevelUnlock", "LockedWorldClick", "Logo", "MenuScroll",
    "PeopleInFinishMenu", "ReadyGoCountdown", "ShowMenuAnimation", "ShowStartButton", "WinStar",
    "Wrong", "LevelSelected", "LoadingScreenArrive", "LoadingScreenDepart", "LoadingScreenTipsArrive",
    "AddCoins", "LastFiveSeconds", "MosaicPartsSwap", "MosaicPartCorrect", "MosaicPartSelected",
    "MosaicGameFinish", "CardTurnedFront", "WrongCardsSelected", "CorrectCardsSelected", "WorldToLevelsSwipe",
    "StarsArriveLevelFinish", "CoinsArriveLevelFinish", "ButtonArriveLevelFinish", "CoinsLoading",
};
static_assert(std::size(kEffectFiles) == 39);

TEST(SoundFilesTest, EveryEffectOfTheSoundServiceIsAGoodPcmWave) {
    for (const char* effect : kEffectFiles) {
        SCOPED_TRACE(effect);
        // The last-five-seconds effect carries five ticks and the alarm, so it may run longest.
        ExpectGoodOneShot(AssetsRoot() / "Sounds" / (std::string(effect) + ".wav"), {0.1, 8.0});
    }
}

TEST(SoundFilesTest, EveryEffectIsReachableAsAResource) {
    // The game names resources without extensions; a WAV must be what the name resolves to.
    for (const char* effect : kEffectFiles) {
        const std::optional<fs::path> path = engine::Resources::ResolvePath(std::string("Sounds/") + effect);
        ASSERT_TRUE(path.has_value()) << effect;
        EXPECT_EQ(path->extension(), ".wav") << effect;
    }
}

struct OggInfo {
    unsigned channels = 0;
    unsigned rate = 0;
    double seconds = 0;
};

// Enough of an Ogg Vorbis stream to know it will decode: the identification header on the
// first page, and the length from the granule position of the stream's last page.
std::optional<OggInfo> ParseOggVorbis(const Bytes& b, std::string& why) {
    if (b.size() < 58 || !Tag(b, 0, "OggS")) {
        why = "not an Ogg stream";
        return std::nullopt;
    }
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 30 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        why = "the first packet is not a Vorbis identification header";
        return std::nullopt;
    }
    OggInfo info;
    info.channels = b[packet + 11];
    info.rate = U32(b, packet + 12);
    const std::uint32_t serial = U32(b, 14);
    if (U32(b, packet + 7) != 0 || info.channels < 1 || info.channels > 2 || info.rate < 8000 || info.rate > 48000) {
        why = "unexpected Vorbis version, channels or rate";
        return std::nullopt;
    }
    std::uint64_t granule = 0;
    for (std::size_t at = 0; at + 27 <= b.size(); ++at) {
        if (!Tag(b, at, "OggS") || U32(b, at + 14) != serial) continue;
        granule = std::uint64_t(U32(b, at + 6)) | std::uint64_t(U32(b, at + 10)) << 32;
    }
    if (granule == 0 || granule == ~std::uint64_t{0}) {
        why = "no final granule position";
        return std::nullopt;
    }
    info.seconds = double(granule) / info.rate;
    return info;
}

TEST(SoundFilesTest, MenuAndGameplayMusicAreVorbisLoopsOfAFairLength) {
    // The sound service draws its tracks at random from these lists and loops them.
    const char* const tracks[] = {"Menu1", "Menu2", "Gameplay1", "Gameplay2", "Gameplay3"};
    for (const char* track : tracks) {
        SCOPED_TRACE(track);
        const fs::path path = AssetsRoot() / "Music" / (std::string(track) + ".ogg");
        const std::optional<Bytes> bytes = ReadFile(path);
        ASSERT_TRUE(bytes.has_value()) << path << " is missing";
        std::string why;
        const std::optional<OggInfo> info = ParseOggVorbis(*bytes, why);
        ASSERT_TRUE(info.has_value()) << path << ": " << why;
        // Long enough not to wear thin during a level, short enough to keep the download small.
        EXPECT_GE(info->seconds, 45.0);
        EXPECT_LE(info->seconds, 150.0);
    }
}

// ---------------------------------------------------------------- the checker itself

// A well-formed file to damage: mono, 22050 Hz, four samples, with an odd-sized LIST chunk
// before the data (which a reader must step over with its pad byte).
Bytes GoodWav() {
    Bytes b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    // Byte by byte: g++ 12 misreads a range insert into an empty vector as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
    };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    tag("LIST");
    put32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tag("data");
    put32(8);
    for (std::int16_t s : {0, 1000, -1000, 0}) put16(std::uint16_t(s));
    const std::uint32_t riff = std::uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

struct Damage {
    const char* what;
    void (*apply)(Bytes&);
};

const Damage kDamages[] = {
    {"cut short", [](Bytes& b) {
         b.resize(b.size() - 2);
         const std::uint32_t riff = std::uint32_t(b.size() - 8);
         std::memcpy(b.data() + 4, &riff, 4);
     }},
    {"float samples", [](Bytes& b) { b[20] = 3; }},
    {"8-bit samples", [](Bytes& b) { b[34] = 8; }},
    {"RIFF size wrong", [](Bytes& b) { b[4] += 2; }},
    {"absurd rate", [](Bytes& b) { b[24] = 0x10; b[25] = 0; b[26] = 0; b[27] = 0; }},
    {"not WAVE", [](Bytes& b) { b[8] = 'A'; }},
};

TEST(SoundFilesTest, TheWaveCheckRejectsDamagedFiles) {
    std::string why;
    const std::optional<PcmWav> good = ParsePcmWav(GoodWav(), why);
    ASSERT_TRUE(good.has_value()) << why;
    EXPECT_EQ(good->samples, (std::vector<std::int16_t>{0, 1000, -1000, 0}));
    for (const Damage& damage : kDamages) {
        Bytes bytes = GoodWav();
        damage.apply(bytes);
        EXPECT_FALSE(ParsePcmWav(bytes, why).has_value()) << damage.what;
    }
}

}  // namespace
