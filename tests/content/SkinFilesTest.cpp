// Checks the interface skin against its manifest (assets/UI/skin.json, written by
// tools/skin/make_skin.py): every listed picture is there, is a PNG with an alpha channel of the
// stated size, and its 9-slice borders and marked areas fit inside it. A stale manifest would
// otherwise only show as a stretched or missing button on a player's screen.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace {

using engine::Resources;

// These are the IHDR fields the tests compare or judge. The compression, filter and interlace
// bytes that follow them in the chunk are not kept.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
};

// PNG stores its integers with the most significant byte first, so bytes 00 01 11 70 give 70000.
// Each byte is widened before the shift, because a promoted signed int could overflow at 24 bits.
// There is no bounds check: the caller must know that at + 3 is inside the vector.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// The size and pixel format from a PNG's first chunk, which the format requires to be IHDR
// with 13 bytes of data; anything else is not a PNG the game can load.
std::optional<PngHeader> ReadPngHeader(const std::vector<std::uint8_t>& bytes, std::string* why) {
    static const std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature (8), chunk length and type (8) and IHDR data (13) make 29 bytes. The highest index
    // read below is 25, so this check has to come before any of the indexing. The chunk's CRC is
    // neither required nor verified.
    if (bytes.size() < 8 + 8 + 13) {
        *why = "too short for a PNG header";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (bytes[i] != kSignature[i]) {
            *why = "no PNG signature";
            return std::nullopt;
        }
    }
    // The chunk length sits at offset 8 and its type at 12, which puts the IHDR data at offset 16.
    if (BigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        *why = "first chunk is not a 13-byte IHDR";
        return std::nullopt;
    }
    PngHeader h;
    h.width = BigEndian32(bytes, 16);
    h.height = BigEndian32(bytes, 20);
    h.bitDepth = bytes[24];
    h.colourType = bytes[25];
    return h;
}

// Type 4 is greyscale with alpha and type 6 is truecolour with alpha. A palette picture counts as
// having none, even if a tRNS chunk makes some of its colours transparent.
bool HasAlpha(const PngHeader& h) { return h.colourType == 4 || h.colourType == 6; }

// Builds only the 29 bytes ReadPngHeader needs, with no CRC or pixel data, so the result serves
// the header reader and is not a picture a decoder could show.
std::vector<std::uint8_t> PngBytes(std::uint32_t w, std::uint32_t h, std::uint8_t colourType) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h}) {
        // Writes the high byte first, mirroring BigEndian32. The shift must be signed: the loop
        // ends when s reaches -8.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    }
    // Bit depth 8 and the colour type, then zeros for compression, filter and interlace.
    for (std::uint8_t v : {std::uint8_t{8}, colourType, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) b.push_back(v);
    return b;
}

TEST(PngHeaderReader, ReadsSizeAndFormatAndRefusesWhatIsNotAPng) {
    std::string why;
    // A height of 70000 needs more than 16 bits, so a reader that dropped the upper bytes would
    // fail here.
    std::optional<PngHeader> h = ReadPngHeader(PngBytes(1920, 70000, 6), &why);
    ASSERT_TRUE(h) << why;
    EXPECT_EQ(h->width, 1920u);
    EXPECT_EQ(h->height, 70000u);
    EXPECT_TRUE(HasAlpha(*h));
    // Type 2 is truecolour without alpha: the header itself is accepted and only HasAlpha says no.
    EXPECT_FALSE(HasAlpha(*ReadPngHeader(PngBytes(4, 4, 2), &why)));

    struct Bad {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case starts from an accepted header and spoils one thing, so it exercises one
    // particular refusal.
    std::vector<Bad> bad;
    bad.push_back({"truncated", PngBytes(4, 4, 6)});
    bad.back().bytes.resize(20);
    bad.push_back({"signature", PngBytes(4, 4, 6)});
    bad.back().bytes[1] = 'J';
    bad.push_back({"chunk type", PngBytes(4, 4, 6)});
    bad.back().bytes[12] = 'I', bad.back().bytes[13] = 'D', bad.back().bytes[14] = 'A', bad.back().bytes[15] = 'T';
    bad.push_back({"chunk length", PngBytes(4, 4, 6)});
    // Index 11 is the low byte of the chunk length, which turns 13 into 12 while the type still
    // reads IHDR.
    bad.back().bytes[11] = 12;
    for (const Bad& b : bad) EXPECT_FALSE(ReadPngHeader(b.bytes, &why)) << b.what;
}

// Loads the manifest afresh for each test. A fatal failure in SetUp keeps the test body from
// running, so the bodies can rely on images being a non-empty object.
class SkinFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::optional<std::string> text = Resources::LoadText("UI/skin");
        ASSERT_TRUE(text) << "assets/UI/skin.json is missing (run tools/skin/make_skin.py)";
        // The last argument turns parse exceptions off; bad text yields a discarded value, which
        // the next line tests.
        manifest = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(manifest.is_discarded()) << "assets/UI/skin.json is not JSON";
        ASSERT_TRUE(manifest.contains("images") && manifest["images"].is_object());
        images = manifest["images"];
        // With no entries, the loops over images would pass without checking anything.
        ASSERT_FALSE(images.empty());
    }

    nlohmann::json manifest;
    nlohmann::json images;
};

// The ASSERT lines end the whole test at the first broken entry, while the EXPECT lines let the
// remaining pictures be checked too.
TEST_F(SkinFilesTest, EveryListedFileIsAPngWithAlphaOfItsStatedSize) {
    for (const auto& [name, e] : images.items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(e.is_object());
        ASSERT_TRUE(e.contains("file") && e["file"].is_string());
        // A negative or fractional number is not stored as unsigned, so it is refused here, before
        // the conversion to uint32_t.
        ASSERT_TRUE(e.contains("width") && e["width"].is_number_unsigned());
        ASSERT_TRUE(e.contains("height") && e["height"].is_number_unsigned());
        const std::string file = e["file"];
        std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes("UI/" + file);
        ASSERT_TRUE(bytes) << file << " is missing";
        std::string why;
        std::optional<PngHeader> h = ReadPngHeader(*bytes, &why);
        ASSERT_TRUE(h) << file << ": " << why;
        EXPECT_EQ(h->width, e["width"].get<std::uint32_t>()) << file;
        EXPECT_EQ(h->height, e["height"].get<std::uint32_t>()) << file;
        // The braces convert the byte to int; a uint8_t would be streamed as a character.
        EXPECT_TRUE(HasAlpha(*h)) << file << " has no alpha channel (colour type " << int{h->colourType} << ")";
        EXPECT_EQ(h->bitDepth, 8) << file;
    }
}

TEST_F(SkinFilesTest, BordersAndMarkedAreasLieInsideTheirPicture) {
    for (const auto& [name, e] : images.items()) {
        SCOPED_TRACE(name);
        // The defaults are chosen to fail: a missing size becomes 0, which no pair of borders can
        // be smaller than, and a missing border side becomes -1, which the check for negatives
        // reports.
        const long w = e.value("width", 0L);
        const long h = e.value("height", 0L);
        ASSERT_TRUE(e.contains("border") && e["border"].is_object()) << "no 9-slice borders (zeros for none)";
        const nlohmann::json& b = e["border"];
        const long left = b.value("left", -1L), right = b.value("right", -1L);
        const long top = b.value("top", -1L), bottom = b.value("bottom", -1L);
        for (long v : {left, right, top, bottom}) EXPECT_GE(v, 0);
        // A stretchable middle must be left between opposite borders.
        EXPECT_LT(left + right, w);
        EXPECT_LT(top + bottom, h);
        // These areas are optional. Each is left, top, right, bottom, with the far edges
        // exclusive: in a 100 x 50 picture [0, 0, 100, 50] passes, while [0, 0, 101, 50] sticks
        // out and [10, 5, 10, 20] is empty.
        for (const char* key : {"window", "header", "stars", "footer", "modes", "content", "title"}) {
            if (!e.contains(key)) continue;
            const nlohmann::json& r = e[key];
            ASSERT_TRUE(r.is_array() && r.size() == 4) << key;
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] < r[2] && r[1] < r[3] && r[2] <= w && r[3] <= h)
                << key << " " << r.dump() << " is not inside " << w << " x " << h;
        }
        if (e.contains("tip")) {
            // The tip is a point, not an edge, so x must be strictly below the width: in a picture
            // 100 wide, 99 is the last valid value.
            const nlohmann::json& t = e["tip"];
            ASSERT_TRUE(t.is_array() && t.size() == 2);
            EXPECT_TRUE(t[0] >= 0 && t[1] >= 0 && t[0] < w && t[1] < h) << "tip " << t.dump();
        }
    }
}

// The game looks these up by name (mode icons by mode number 0 to 10, the curtain's halves, the
// stars that fill over each other, the cards' faces), so each must be in the manifest.
TEST_F(SkinFilesTest, HoldsWhatTheScreensNeed) {
    const std::vector<std::string> needed = {
        "mode_classic", "mode_time_attack", "mode_picture_search", "mode_silhouettes", "mode_scrambled_words",
        "mode_night", "mode_picture_parts", "mode_find_difference", "mode_mosaic", "mode_memory", "mode_story",
        "curtain_left", "curtain_right", "panel_popup", "panel_wide", "bar_background", "slot_frame",
        "star_empty", "star_full", "star_big", "coin", "coin_counter", "lock", "toggle_on", "toggle_off",
        "card_level_open", "card_level_locked", "card_level_completed", "card_world_open", "card_world_locked",
        "loading_bar_frame", "loading_bar_fill", "bonus_bar_frame", "bonus_bar_fill", "results_panel", "ribbon",
        "hint_marker", "memory_card_back", "memory_card_front", "flashlight_light", "tutorial_hand",
        "speech_bubble", "thought_cloud", "logo", "button_arrow_left", "button_arrow_right"};
    for (const std::string& n : needed) EXPECT_TRUE(images.contains(n)) << n;
    for (const char* b : {"pause", "play", "hint", "home", "replay", "next", "settings", "close", "back", "sound_on",
                          "sound_off", "music_on", "music_off", "notifications_on", "notifications_off", "language",
                          "info", "video", "plus"}) {
        EXPECT_TRUE(images.contains(std::string("button_") + b)) << b;
        EXPECT_TRUE(images.contains(std::string("button_") + b + "_pressed")) << b;
    }
    // Every text button colour comes with its pressed state, and both stretch the same way.
    for (const auto& [name, e] : images.items()) {
        // Keeps names that start with "button_" and are not pressed states themselves. The length
        // test must precede compare, since size() - 8 would wrap around for the seven-character
        // name "button_".
        if (name.rfind("button_", 0) != 0 || name.size() < 8 || name.compare(name.size() - 8, 8, "_pressed") == 0) continue;
        const std::string pressed = name + "_pressed";
        // A button without a pressed state is allowed here, as the required pairs are checked
        // above. The test also keeps operator[] below from inserting a null entry into the object
        // being walked.
        if (!images.contains(pressed)) continue;
        EXPECT_EQ(images[pressed]["width"], e["width"]) << name;
        EXPECT_EQ(images[pressed]["height"], e["height"]) << name;
        EXPECT_EQ(images[pressed]["border"], e["border"]) << name;
    }
    // A star's fill lies exactly on the empty star.
    EXPECT_EQ(images["star_full"]["width"], images["star_empty"]["width"]);
    EXPECT_EQ(images["star_full"]["height"], images["star_empty"]["height"]);
}

TEST_F(SkinFilesTest, NoPictureUnderTheSkinFolderIsLeftOutOfTheManifest) {
    std::set<std::string> listed;
    for (const auto& [name, e] : images.items()) {
        // insert reports false for a path already in the set, so two names cannot share one
        // picture file.
        EXPECT_TRUE(listed.insert(e.value("file", std::string())).second) << "two names share " << e["file"];
    }
    const std::filesystem::path dir = Resources::Root() / "UI";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        // Manifest paths are relative to the UI folder. generic_string writes forward slashes on
        // every platform, so a picture in a subfolder compares as "sub/a.png" on Windows too.
        const std::string rel = std::filesystem::relative(entry.path(), dir).generic_string();
        EXPECT_TRUE(listed.count(rel)) << rel << " is not in skin.json";
    }
}

}  // namespace
