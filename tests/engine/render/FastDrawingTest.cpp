// The software renderer's fast roads (only what shows of a picture, pictures prepared at their
// drawn size, one-colour pictures and plain rectangles as fills) against its plain drawing, which
// hands every picture to SDL whole: the same picture within a rounding's difference.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/RectMask.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/OffscreenWorld.h"
#include "tests/support/PictureDifference.h"

using namespace engine;
using render_tests::OffscreenWorld;

namespace {

// A picture with something to scale: a gradient with a hard edge and a soft round alpha.
TextureRef Painting(int w, int h, bool round) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const float d = dx * dx + dy * dy;
            const uint8_t a = !round ? 255 : d < 0.6f ? 255 : d < 1 ? static_cast<uint8_t>((1 - d) / 0.4f * 255) : 0;
            t->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                               static_cast<uint8_t>(x < w / 3 ? 40 : 220), a});
        }
    t->Apply();
    return t;
}

GameObject* MainCamera(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(3.6f);
    return cam;
}

RectTransform* Panel(GameObject* parent, const char* name, Vector2 size, Vector2 at) {
    auto* rt = static_cast<RectTransform*>(parent->CreateChild<RectTransform>(name)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// A picture on the screen, and a texture camera over a translucent subject far off, its
// texture shown stretched in three pieces on the interface, as the mosaic shows its tiles.
void Magnifier(Scene& s, const TextureRef& picture, const TextureRef& subject, Color clear) {
    MainCamera(s);
    render_tests::AddSprite(s, "Background", Sprite::FromTexture(picture, 250), {0, 0, 0});
    Camera* lens = render_tests::AddCamera(s, "LensCamera", {50, 0, -10}, clear, false);
    lens->SetOrthographicSize(1);
    auto target = RenderTexture::Create(256, 256);
    lens->SetTargetTexture(target);
    render_tests::AddSprite(s, "Subject", Sprite::FromTexture(subject, 60), {50, 0, 0});
    GameObject* ui = s.CreateObject<RectTransform>("Canvas");
    ui->AddComponent<Canvas>();
    for (int i = 0; i < 3; ++i) {
        auto* piece = AddGraphic<RawImage>(*Panel(ui, "Piece", {310, 390}, {-330.0f + 330 * i, 0})->gameObject());
        piece->SetTexture(target);
        piece->SetUvRect({i / 3.0f, 0, 1 / 3.0f, 1});
    }
}

struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    std::function<void(Engine&)> between;  // a change between two drawn frames, if any
};

TEST(FastDrawingTest, TheFastRoadsDrawWhatThePlainDrawingDraws) {
    const TextureRef big = Painting(2048, 1536, false), sprite = Painting(120, 90, true);
    const Case cases[] = {
        {"a background stretched past every edge of the screen",
         [&](Scene& s) {
             MainCamera(s);
             render_tests::AddSprite(s, "Background", Sprite::FromTexture(big, 200), {0.3f, -0.2f, 0});
         },
         {}},
        {"translucent, tinted and mirrored sprites, some half off the screen",
         [&](Scene& s) {
             MainCamera(s);
             for (int i = 0; i < 12; ++i) {
                 auto* sr = render_tests::AddSprite(s, "Object", Sprite::FromTexture(sprite, 40.0f + 7 * i),
                                                    {-7.0f + 1.3f * i, -3.8f + 0.7f * i, 0}, i);
                 sr->SetColor({1, 0.5f + 0.04f * i, 1, 0.4f + 0.05f * i});
                 if (i % 3 == 0) sr->transform()->SetLocalScale({-1, 1, 1});
                 if (i % 4 == 1) sr->transform()->SetLocalScale({1, -1, 1});
             }
         },
         {}},
        {"one-colour pictures and plain panels, translucent, over a picture",
         [&](Scene& s) {
             MainCamera(s);
             render_tests::AddSprite(s, "Background", Sprite::FromTexture(big, 250), {0, 0, 0});
             auto* shade = render_tests::AddSprite(s, "Shade", Sprite::Create(Texture::White(), {0, 0, 4, 4}, {0.5f, 0.5f}, 4),
                                                   {2, 0, 0}, 5);
             shade->transform()->SetLocalScale({40, 3, 1});  // far past the screen's right edge
             shade->SetColor({0.1f, 0.1f, 0.3f, 0.8f});
             GameObject* ui = s.CreateObject<RectTransform>("Canvas");
             ui->AddComponent<Canvas>();
             auto* panel = AddGraphic<Image>(*Panel(ui, "Panel", {500, 200}, {-300, 150})->gameObject());
             panel->SetColor({0.9f, 0.3f, 0.2f, 0.6f});
             auto* solid = AddGraphic<Image>(*Panel(ui, "Solid", {300, 120}, {400, -200})->gameObject());
             solid->SetSprite(render_tests::SolidSprite({30, 200, 90, 255}));
             solid->SetColor({1, 1, 1, 0.7f});
         },
         {}},
        {"pictures clipped by a mask, one poking out of it",
         [&](Scene& s) {
             MainCamera(s);
             GameObject* ui = s.CreateObject<RectTransform>("Canvas");
             ui->AddComponent<Canvas>();
             RectTransform* window = Panel(ui, "Window", {420, 260}, {0, 0});
             window->gameObject()->AddComponent<RectMask>();
             for (int i = 0; i < 4; ++i) {
                 auto* image = AddGraphic<Image>(*Panel(window->gameObject(), "Picture", {260, 190},
                                                        {-170.0f + 110 * i, -60.0f + 50 * i})
                                                      ->gameObject());
                 image->SetSprite(Sprite::FromTexture(sprite));
             }
         },
         {}},
        // Its pieces are copied without blending only when nothing of the texture can be
        // translucent: a see-through clear must still show the picture under it.
        {"a camera's texture cleared opaque, shown in stretched pieces over a picture",
         [&](Scene& s) { Magnifier(s, big, sprite, {0.2f, 0.6f, 0.3f, 1}); },
         {}},
        {"a camera's texture cleared see-through, shown in stretched pieces over a picture",
         [&](Scene& s) { Magnifier(s, big, sprite, {0, 0, 0, 0}); },
         {}},
        {"a picture drawn at a new size on the next frame",
         [&](Scene& s) {
             MainCamera(s);
             render_tests::AddSprite(s, "Grows", Sprite::FromTexture(sprite, 30), {0, 0, 0});
         },
         [](Engine& e) { e.Find("Grows")->transform()->SetLocalScale({1.7f, 1.3f, 1}); }},
    };
    // A window narrower than 4:3 shows the game between bars: the screen is off the picture's corner.
    const SDL_Point outputs[] = {{1280, 720}, {720, 1280}};
    for (const SDL_Point output : outputs)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(std::to_string(output.x) + " x " + std::to_string(output.y));
        OffscreenWorld fast(output.x, output.y);
        auto plain = SdlRenderer::CreateOffscreen(output.x, output.y);
        ASSERT_TRUE(plain);
        plain->SetPlainDrawing(true);
        fast.Build(c.build);
        fast.Frame();
        if (c.between) c.between(fast.engine());
        const auto& a = fast.Frame();
        plain->RenderFrame(fast.engine());
        const auto b = plain->ReadPixels();
        const auto d = testing_support::PictureDifference::Of(a, b);
        EXPECT_GT(d.litShare, 0.02);
        EXPECT_LT(d.mean, 1.5);
        EXPECT_LT(d.farShare, 0.003);
    }
}

TEST(FastDrawingTest, PreparedPicturesLiveWhileTheyAreDrawn) {
    OffscreenWorld w(640, 360);
    const TextureRef sprite = Painting(120, 90, true);
    w.Build([&](Scene& s) {
        MainCamera(s);
        render_tests::AddSprite(s, "Object", Sprite::FromTexture(sprite, 40), {0, 0, 0});
    });
    w.Frame();
    SdlTextureCache& cache = w.renderer().textures();
    EXPECT_EQ(cache.preparedCount(), 1u);
    // Drawn at another size every frame, a picture keeps no more than the recent sizes.
    for (int i = 1; i <= 3 * static_cast<int>(SdlTextureCache::kPreparedFrames); ++i) {
        w.engine().Find("Object")->transform()->SetLocalScale({1 + 0.01f * i, 1, 1});
        w.Frame();
    }
    EXPECT_LE(cache.preparedCount(), SdlTextureCache::kPreparedFrames + 1);
    // Once nobody draws it, it goes.
    w.engine().Find("Object")->SetActive(false);
    for (int i = 0; i <= static_cast<int>(SdlTextureCache::kPreparedFrames); ++i) w.Frame();
    EXPECT_EQ(cache.preparedCount(), 0u);
}

// A story's figure zooms in: drawn at a new size every frame, a large picture would otherwise
// leave a prepared copy a frame behind it until the budget stops them.
TEST(FastDrawingTest, ALargePictureZoomingKeepsOnlyItsLatestSizes) {
    OffscreenWorld w(1280, 720);
    const TextureRef figure = Painting(400, 300, true);
    w.Build([&](Scene& s) {
        MainCamera(s);
        render_tests::AddSprite(s, "Still", Sprite::FromTexture(figure, 90), {-3.5f, 0, 0});
        render_tests::AddSprite(s, "Zooms", Sprite::FromTexture(figure, 80), {3.5f, 0, 0});
    });
    w.Frame();
    SdlTextureCache& cache = w.renderer().textures();
    ASSERT_EQ(cache.preparedCount(), 2u);
    ASSERT_GE(cache.preparedBytes() / 2, SdlTextureCache::kLargePreparedBytes);
    for (int i = 1; i <= 60; ++i) {
        w.engine().Find("Zooms")->transform()->SetLocalScale({1 + 0.01f * i, 1 + 0.01f * i, 1});
        w.Frame();
        ASSERT_EQ(cache.preparedCount(), SdlTextureCache::kPreparedSizesKept) << "frame " << i;
    }
    // No more than two copies at the zooming one's largest size.
    const size_t largest = static_cast<size_t>(500 * 1.6 + 2) * static_cast<size_t>(375 * 1.6 + 2) * 4;
    EXPECT_LE(cache.preparedBytes(), 2 * largest);
}

}  // namespace
