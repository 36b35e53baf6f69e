/*
 * Runs pictures and frames through the real SDL libraries instead of fakes. The decoder tests
 * write pictures with SDL_image, read the bytes back and decode them, then damage or oversize them
 * and expect a null texture, mostly with a warning that names the picture. The renderer tests draw
 * a one-sprite scene, save it as PNG, load it again and compare single pixels, first offscreen and
 * then through a hidden window. The window test has to set up and tear down SDL's video subsystem
 * in a strict order.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/ImageDecoder.h"
#include "engine/render/RawImage.h"
#include "engine/render/Texture.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/engine/render/OffscreenWorld.h"

using namespace engine;
using render_tests::AddCamera;
using render_tests::AddSprite;
using render_tests::OffscreenWorld;
using render_tests::SolidSprite;

namespace {

// A file that cannot be opened gives an empty vector, because the stream iterator is then at its
// end from the start. Binary mode keeps the bytes from being translated.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture encoded by SDL_image itself, as a PNG or JPEG file's bytes.
std::vector<uint8_t> Encode(bool jpeg, int width = 40, int height = 20) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // Covers the right half of the default 40 x 20 picture. SDL clips it to the surface, so a
    // picture 2 pixels wide keeps only the first colour. The fill writes its alpha of 128 straight
    // in without blending, which lets a test tell whether alpha survives decoding.
    const SDL_Rect right{20, 0, 20, 20};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 40, 40, 200, 128));
    const auto path = std::filesystem::temp_directory_path() / (jpeg ? "seekscape-decode.jpg" : "seekscape-decode.png");
    if (jpeg)
        IMG_SaveJPG(s, path.string().c_str(), 95);
    else
        IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    auto bytes = ReadFile(path);
    std::filesystem::remove(path);
    return bytes;
}

// Installs the SDL decoder before each test, since Texture::Decode is called here without naming
// one.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override { SdlImageDecoder::Install(); }
    testing_support::TestWorld world;  // captures the log
};

TEST_F(SdlBackendTest, DecodesPngAndJpeg) {
    auto png = Texture::Decode(Encode(false), "Level1/objects/key");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 40);
    EXPECT_EQ(png->height(), 20);
    EXPECT_EQ(png->GetPixel(5, 5), (Color32{200, 40, 40, 255}));
    EXPECT_EQ(png->GetPixel(30, 15), (Color32{40, 40, 200, 128}));  // straight alpha kept

    auto jpg = Texture::Decode(Encode(true), "Level1/background");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->width(), 40);
    // JPEG is lossy, so the colour may be off by a little. The sample at x 5 lies well away from
    // the colour edge at x 20, where the error would be largest. JPEG also stores no alpha, so the
    // pixel must come back opaque.
    EXPECT_TRUE(render_tests::Near(jpg->GetPixel(5, 10), {200, 40, 40, 255}, 12));
    EXPECT_EQ(jpg->GetPixel(5, 10).a, 255);
}

TEST_F(SdlBackendTest, DamagedOrHostilePicturesGiveNoneAndALogLine) {
    const std::vector<uint8_t> png = Encode(false);
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> noise(300, 0x5A);
    // A valid PNG signature and header claiming 100000 x 100000 pixels (40 GB decoded).
    std::vector<uint8_t> huge = png;
    // In a PNG the width starts at byte 16, after the 8-byte signature and the header chunk's
    // length and type, and the height follows at byte 20. Both are big-endian: 0x000186A0 is
    // 100000.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    std::vector<uint8_t> jpegHead{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"half a file", cut}, {"noise", noise}, {"huge header", huge}, {"empty", {}}, {"JPEG cut in its header", jpegHead}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or the warning from the case before would satisfy the check
        // below.
        world.ClearLog();
        EXPECT_EQ(Texture::Decode(c.bytes, "Bundle/picture"), nullptr);
        EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Bundle/picture"));
    }
    EXPECT_EQ(Texture::Load("/nonexistent/picture.png"), nullptr);
}

TEST_F(SdlBackendTest, APngCutShortInAnyChunkGivesNoneAndReturns) {
    // A real content picture: a palette and its transparency come before the pixels.
    const auto png = ReadFile(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets" / "Level1" / "objects" / "apple.png");
    ASSERT_GT(png.size(), 64u);
    int cuts = 0;
    // Walks the chunks from just past the 8-byte signature. A chunk is a 4-byte length, a 4-byte
    // type, the data and a 4-byte checksum, so 12 bytes plus the data lead to the next one. The
    // loop condition keeps the length and type reads inside the file.
    for (size_t at = 8; at + 12 <= png.size();) {
        // The length is big-endian. The bytes are widened to unsigned before the shift, as a high
        // byte moved up 24 places could overflow a signed int.
        const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) | png[at + 3];
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        if (type == "IEND") break;
        // Three places to stop: inside the chunk's type, 2 bytes past the type, and halfway
        // through the data. For a 13-byte header chunk these are 6, 10 and 14 bytes in.
        for (size_t into : {size_t{6}, size_t{10}, size_t{8} + length / 2}) {
            SCOPED_TRACE(type + " cut " + std::to_string(into) + " bytes in");
            const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(at + into));
            world.ClearLog();
            EXPECT_EQ(Texture::Decode(cut, "Bundle/cut"), nullptr);
            EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Bundle/cut"));
            ++cuts;
        }
        at += 12 + length;
    }
    // Three cuts a chunk, so 9 means that at least three chunks were tried and the loop did not
    // end early.
    EXPECT_GE(cuts, 9) << "the picture has a header, pixels and at least one chunk besides";
}

// The limit itself is allowed and one pixel more is not. Width is tried with PNG and height with
// JPEG, so both sides and both formats are covered.
TEST_F(SdlBackendTest, APictureLargerThanTheGameDrawsIsRefusedUnread) {
    // Real, well-formed pictures: only their size is wrong.
    EXPECT_NE(Texture::Decode(Encode(false, Texture::kMaxPictureSide, 2), "Bundle/wide"), nullptr);
    world.ClearLog();
    EXPECT_EQ(Texture::Decode(Encode(false, Texture::kMaxPictureSide + 1, 2), "Bundle/wider"), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "out of range"));
    EXPECT_EQ(Texture::Decode(Encode(true, 2, Texture::kMaxPictureSide + 1), "Bundle/taller"), nullptr);
}

TEST(SdlRendererTest, OffscreenNeedsNoVideoAndWritesPng) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    OffscreenWorld w(64, 36);
    EXPECT_TRUE(w.renderer().offscreen());
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1})->SetOrthographicSize(1);
        AddSprite(s, "Key", SolidSprite({10, 200, 90, 255}, 1), {0, 0, 0});
    });
    w.Draw();
    const auto path = render_tests::ScreensFolder() / "offscreen-check.png";
    ASSERT_TRUE(w.renderer().SavePng(path.string()));
    auto back = Texture::Load(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 64);
    // The frame's centre lies inside the sprite, while pixel 2, 2 near the corner lies outside it
    // and shows the opaque black background.
    EXPECT_EQ(back->GetPixel(32, 18), (Color32{10, 200, 90, 255}));
    EXPECT_EQ(back->GetPixel(2, 2), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(w.renderer().ReadPixel(32, 18), (Color32{10, 200, 90, 255}));
    std::filesystem::remove(path);

    w.world().ExpectError("could not be written");
    EXPECT_FALSE(w.renderer().SavePng("/nonexistent-folder/x.png"));
}

TEST(SdlRendererTest, WindowRendererOnTheDummyVideoDriver) {
    // SDL picks its video driver when the subsystem starts, so the variable has to be set before
    // that call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    {
        // The two scopes fix the order of destruction: the renderer goes before its window, and
        // the test world goes before the video subsystem is shut down.
        testing_support::TestWorld world;
        world.input().SetScreen(160, 90);
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 160, 90, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            auto renderer = SdlRenderer::CreateForWindow(window);
            ASSERT_NE(renderer, nullptr);
            EXPECT_FALSE(renderer->offscreen());
            EXPECT_EQ(renderer->outputWidth(), 160);
            world.Build([&](Scene& s) {
                AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1})->SetOrthographicSize(1);
                AddSprite(s, "Key", SolidSprite({220, 20, 120, 255}, 1), {0, 0, 0});
            });
            world.Step();
            renderer->RenderFrame(world.engine());
            // A shown frame is drawn again for its screenshot.
            const auto path = render_tests::ScreensFolder() / "window-check.png";
            ASSERT_TRUE(renderer->Screenshot(path.string()));
            auto back = Texture::Load(path);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetPixel(80, 45), (Color32{220, 20, 120, 255}));
            std::filesystem::remove(path);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
