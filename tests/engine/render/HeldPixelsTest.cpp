// A decoded picture is held once: after the renderer has made its copy, the texture lets its
// pixels go. Drawn, mirrored, cut into parts, changed or drawn by another renderer, it must look
// the same as a picture that kept its pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/engine/render/OffscreenWorld.h"

using namespace engine;
using render_tests::OffscreenWorld;

namespace {

constexpr int kWidth = 96, kHeight = 64;

// Bands across the picture (opaque, translucent, opaque, clear, opaque) and one translucent
// stripe along it, so that its rows hold several opaque runs and a part may or may not be opaque.
std::vector<uint8_t> Bands(uint8_t blue) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int band = x / 16;
            uint8_t a = band == 1 ? 120 : band == 3 ? 0 : 255;
            if (y >= 40 && y < 48 && a == 255) a = 200;
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(40 + x * 2);
            p[1] = static_cast<uint8_t>(30 + y * 3);
            p[2] = blue;
            p[3] = a;
        }
    return rgba;
}

// The pixels as a PNG file, read back as the game reads its pictures.
TextureRef Decoded(const std::vector<uint8_t>& rgba, const std::string& name) {
    SdlImageDecoder::Install();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), kWidth, kHeight, 32,
                                                        kWidth * 4, SDL_PIXELFORMAT_RGBA32);
    // Apart for each test program: ctest runs several at once.
    const auto path =
        std::filesystem::temp_directory_path() / ("seekscape-held-" + std::to_string(getpid()) + "-" + name + ".png");
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    TextureRef texture = Texture::Load(path);
    std::filesystem::remove(path);
    return texture;
}

constexpr float kPixelsPerUnit = 50;  // the camera below shows 50 pixels a unit
constexpr float kApart = 6.4f;        // the right half of the 640-pixel screen, in units

// The picture's sprites on one half of the screen (x0 its middle): whole, tinted, cut into
// parts, all apart and inside the half; mirrored when asked. Parts count from the picture's
// bottom left.
void AddSprites(Scene& s, const TextureRef& texture, float x0, bool mirrored) {
    struct Placed {
        Rect rect;
        Vector2 at;
        float scale;
        Color tint;
    };
    const Placed placed[] = {
        {{0, 0, kWidth, kHeight}, {-1.5f, 1.8f}, 1.2f, {1, 1, 1, 1}},
        {{0, 0, kWidth, kHeight}, {1.5f, 1.8f}, 1, {1, 0.7f, 0.6f, 0.8f}},
        {{64, 24, 32, 40}, {-2.0f, -1.2f}, 2, {1, 1, 1, 1}},  // opaque
        {{32, 0, 32, 64}, {0, -1.2f}, 2, {1, 1, 1, 1}},       // over a clear band
        {{64, 14, 32, 20}, {2.0f, -1.2f}, 2, {1, 1, 1, 1}},   // over the translucent stripe
    };
    for (const Placed& p : placed) {
        auto* sr = render_tests::AddSprite(s, "Part", Sprite::Create(texture, p.rect, {0.5f, 0.5f}, kPixelsPerUnit),
                                           {x0 + p.at.x, p.at.y, 0}, 1);
        sr->SetColor(p.tint);
        const bool part = p.rect.width < kWidth;
        sr->transform()->SetLocalScale({mirrored ? -p.scale : p.scale, mirrored && part ? -p.scale : p.scale, 1});
    }
}

const Color32 kGroundColour{90, 160, 70, 255};

// `left` on the left half of the screen, `right` on the right one, over one ground.
void Show(OffscreenWorld& world, const TextureRef& left, const TextureRef& right, bool mirrored = false) {
    world.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({kApart / 2, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(3.6f);
        render_tests::AddSprite(s, "Ground", render_tests::SolidSprite(kGroundColour, 20), {kApart / 2, 0, 0});
        AddSprites(s, left, 0, mirrored);
        AddSprites(s, right, kApart, mirrored);
    });
}

// How far the left half of the frame is from the right half, at worst, in any channel.
int HalvesApart(const SdlRenderer::Pixels& p) {
    int worst = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width / 2; ++x) {
            const Color32 a = p.At(x, y), b = p.At(x + p.width / 2, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return worst;
}

// Where the first whole picture shows its first band, on the left half.
constexpr int kBandX = 35, kBandY = 70;
// Where the part over the clear band shows the ground through it, and mirrored.
constexpr int kClearX = 176, kClearMirroredX = 144, kClearY = 240;
const Color32 kGround = kGroundColour;

// The same picture twice: decoded from a file, and made from pixels, which it keeps.
struct Pictures {
    std::vector<uint8_t> original = Bands(60);
    TextureRef released = Decoded(original, "released");
    TextureRef kept = Texture::FromPixels(kWidth, kHeight, original);
};

TEST(HeldPixelsTest, AReleasedPictureDrawsAsOneThatKeptItsPixels) {
    OffscreenWorld world(640, 360);
    Pictures p;
    ASSERT_NE(p.released, nullptr);
    ASSERT_EQ(p.released->pixels(), p.original);
    Show(world, p.released, p.kept);
    EXPECT_EQ(HalvesApart(world.Frame()), 0);
    EXPECT_FALSE(p.released->holdsPixels());
    EXPECT_TRUE(p.kept->holdsPixels());
    // The picture shows there, not the ground.
    EXPECT_NEAR(world.At(kBandX, kBandY).b, 60, 2);
    EXPECT_LT(world.At(kBandX, kBandY).g, 120);
    EXPECT_PIXEL(world, kClearX, kClearY, kGround);

    // Mirrored copies asked for after the pixels went.
    Show(world, p.released, p.kept, true);
    EXPECT_EQ(HalvesApart(world.Frame()), 0);
    EXPECT_PIXEL(world, kClearMirroredX, kClearY, kGround);
    EXPECT_FALSE(p.released->holdsPixels());

    // Whoever asks for the pixels gets them as they were decoded.
    EXPECT_EQ(p.released->pixels(), p.original);
    EXPECT_EQ(p.released->GetPixel(20, 5), (Color32{80, 45, 60, 120}));
}

TEST(HeldPixelsTest, AChangedPictureIsUploadedAgainAndKeepsItsNewPixels) {
    OffscreenWorld world(640, 360);
    Pictures p;
    Show(world, p.released, p.kept);
    world.Frame();
    ASSERT_FALSE(p.released->holdsPixels());

    const std::vector<uint8_t> changed = Bands(230);
    p.released->SetPixels(changed);
    p.kept->SetPixels(changed);
    EXPECT_EQ(HalvesApart(world.Frame()), 0);
    EXPECT_NEAR(world.At(kBandX, kBandY).b, 230, 2);
    // Changed pixels are no longer the file's: they stay.
    EXPECT_TRUE(p.released->holdsPixels());
    EXPECT_EQ(p.released->pixels(), changed);

    // Pixels set one by one on a released picture change it from what it was.
    Pictures q;
    Show(world, q.released, q.kept);
    world.Frame();
    ASSERT_FALSE(q.released->holdsPixels());
    for (const TextureRef& t : {q.released, q.kept}) {
        for (int x = 0; x < 16; ++x) t->SetPixel(x, 60, {255, 255, 255, 255});
        t->Apply();
    }
    EXPECT_EQ(HalvesApart(world.Frame()), 0);
    EXPECT_EQ(q.released->GetPixel(1, 1), (Color32{42, 33, 60, 255}));
    EXPECT_EQ(q.released->GetPixel(1, 60), (Color32{255, 255, 255, 255}));
}

TEST(HeldPixelsTest, ANewRendererDrawsAPictureAnEarlierOneReleased) {
    Pictures p;
    {
        OffscreenWorld first(640, 360);
        Show(first, p.released, p.kept);
        first.Frame();
        ASSERT_FALSE(p.released->holdsPixels());
    }
    OffscreenWorld second(640, 360);
    Show(second, p.released, p.kept);
    EXPECT_EQ(HalvesApart(second.Frame()), 0);
    EXPECT_NEAR(second.At(kBandX, kBandY).b, 60, 2);
}

}  // namespace
