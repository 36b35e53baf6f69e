/*
 * Draws small scenes into a 320 x 180 offscreen picture and checks single pixels against positions
 * and colours worked out by hand. Each test fills an OffscreenWorld through a Build callback,
 * calls Draw, then samples points chosen just inside or outside an expected edge. Pointers taken
 * out of the callback let a test change an object and draw again, which shows that the next frame
 * picks the change up. The tests share no scene; the sorting layer list is the one piece of
 * outside state a test redefines, and it is set to Default alone at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/DarknessOverlay.h"
#include "engine/render/HoleMask.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RawImage.h"
#include "engine/render/RectMask.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayer.h"
#include "tests/engine/render/OffscreenWorld.h"

using namespace engine;
using render_tests::AddCamera;
using render_tests::AddCanvas;
using render_tests::AddElement;
using render_tests::AddSprite;
using render_tests::OffscreenWorld;
using render_tests::SolidSprite;

namespace {

// 320 x 180 pixels, camera at the origin with orthographic size 5: 18 pixels a world unit, the
// world origin at pixel (160, 90) (rows from the top).
constexpr int kW = 320, kH = 180;
// The same colour as kSky32, in the float form cameras take; dividing by 255 lets the cleared
// background be compared with the 8-bit value.
constexpr Color kSky{20 / 255.0f, 30 / 255.0f, 60 / 255.0f, 1};
const Color32 kSky32{20, 30, 60, 255};
const Color32 kRed{220, 30, 30, 255};
const Color32 kGreen{30, 200, 60, 255};
const Color32 kBlue{40, 60, 230, 255};
const Color32 kWhite{255, 255, 255, 255};
const Color32 kYellow{240, 220, 20, 255};

// The colour left when black of the given alpha is blended over an opaque c: each channel keeps 1
// - alpha of its value, and adding 0.5 before the cast rounds to nearest. White under 0.75 gives
// 63.75, so 64; white under 0.9 gives 26.
Color32 Darkened(Color32 c, float alpha) {
    auto k = [alpha](uint8_t v) { return static_cast<uint8_t>(v * (1 - alpha) + 0.5f); };
    return {k(c.r), k(c.g), k(c.b), 255};
}

TEST(DrawingTest, SpriteLandsWhereTheCameraPutsIt) {
    OffscreenWorld w(kW, kH);
    Camera* camera = nullptr;
    w.Build([&](Scene& s) {
        camera = AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        AddSprite(s, "Key", SolidSprite(kRed), {2, 1, 0});
    });
    w.Draw();
    // 160 + 2 * 18 = 196 across and 90 - 1 * 18 = 72 down, since world y grows upwards and rows
    // grow downwards.
    EXPECT_PIXEL(w, 196, 72, kRed);      // (2, 1) in the world
    EXPECT_PIXEL(w, 188, 64, kRed);      // near its upper-left corner
    EXPECT_PIXEL(w, 160, 90, kSky32);
    // The sprite reaches 9 pixels from its centre, to row 81, so row 84 is already sky.
    EXPECT_PIXEL(w, 196, 84, kSky32);    // just below it
    const Vector3 screen = camera->WorldToScreenPoint({2, 1, 0});
    // Screen points count y from the bottom and picture rows from the top, hence the turn-over: y
    // 108 becomes row 71, still inside the sprite.
    EXPECT_PIXEL(w, int(screen.x), kH - 1 - int(screen.y), kRed);

    // With the camera centred on the sprite, the sprite must move to the middle and leave its old
    // place empty.
    camera->transform()->SetPosition({2, 1, -10});
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, kRed);
    EXPECT_PIXEL(w, 196, 72, kSky32);
}

// One way of turning the four-colour picture, with the colours expected in two diagonally opposite
// quarters. A single flip swaps in the other diagonal's colours, and flipping both ways exchanges
// the two.
struct MirrorCase {
    const char* what;
    Vector3 scale;
    float rotation;
    bool flipX, flipY;
    Color32 upperLeft, lowerRight;
};

TEST(DrawingTest, MirroredFlippedAndTurnedSprites) {
    // Quarters: red upper left, green upper right, blue lower left, yellow lower right.
    auto texture = std::make_shared<Texture>(8, 8);
    // Row 0 is the top of the picture, so y < 4 is the upper half.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kYellow));
    texture->Apply();
    const MirrorCase cases[] = {
        {"as drawn", {1, 1, 1}, 0, false, false, kRed, kYellow},
        {"mirrored by the scale", {-1, 1, 1}, 0, false, false, kGreen, kBlue},
        {"flipX", {1, 1, 1}, 0, true, false, kGreen, kBlue},
        {"mirrored and flipped back", {-1, 1, 1}, 0, true, false, kRed, kYellow},
        {"flipY", {1, 1, 1}, 0, false, true, kBlue, kGreen},
        {"upside down by the scale", {1, -1, 1}, 0, false, false, kBlue, kGreen},
        {"both ways", {-1, -1, 1}, 0, false, false, kYellow, kRed},
        {"turned a quarter anticlockwise", {1, 1, 1}, 90, false, false, kGreen, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenWorld w(kW, kH);
        w.Build([&](Scene& s) {
            AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
            GameObject* holder = s.CreateObject("SceneHolder");
            // Scale and rotation sit on the parent while the flips sit on the child's renderer, so
            // the cases also check that a parent's mirroring reaches the child and that a mirror
            // and a flip cancel out.
            holder->transform()->SetLocalScale(c.scale);
            holder->transform()->SetLocalRotation(c.rotation);
            auto* sr = holder->CreateChild("Picture")->AddComponent<SpriteRenderer>();
            // Four units are 72 pixels, so the picture covers x 124..196 and rows 54..126.
            sr->SetSprite(Sprite::FromTexture(texture, 2));  // 4 x 4 units
            sr->SetFlipX(c.flipX);
            sr->SetFlipY(c.flipY);
        });
        w.Draw();
        // 18 pixels from the centre is the middle of a quarter. For the quarter turn
        // anticlockwise, the green upper right moves to the upper left and the blue lower left to
        // the lower right.
        EXPECT_PIXEL(w, 160 - 18, 90 - 18, c.upperLeft);
        EXPECT_PIXEL(w, 160 + 18, 90 + 18, c.lowerRight);
        // 40 pixels out is past the picture's half width of 36.
        EXPECT_PIXEL(w, 160 + 40, 90, kSky32);
    }
}

TEST(DrawingTest, SmallerOutputScalesTheWholeScreen) {
    OffscreenWorld w(kW, kH);
    // On the 640 x 360 screen the sprite's centre is at (392, 144), which would fall outside the
    // picture. Halved to fit the output it is at (196, 72), the same pixel as with a screen of the
    // picture's own size.
    w.world().input().SetScreen(2 * kW, 2 * kH);  // the screen is twice the picture
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        AddSprite(s, "Key", SolidSprite(kRed), {2, 1, 0});
    });
    w.Draw();
    EXPECT_PIXEL(w, 196, 72, kRed);
    EXPECT_PIXEL(w, 196, 84, kSky32);
}

// Layer, order and z for two overlapping sprites, which of them is created first, and the colour
// that must win where they overlap.
struct SortCase {
    const char* what;
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* greenLayer;
    int greenOrder;
    float greenZ;
    bool greenFirstInHierarchy;
    Color32 top;
};

TEST(DrawingTest, SortingDecidesTheTopPixel) {
    // Later names draw over earlier ones: Front at order -5 still beats Default at order 10.
    SortingLayer::Define({"Background", "Default", "Front"});
    const SortCase cases[] = {
        {"higher order wins", "Default", 1, 0, "Default", 0, 0, false, kRed},
        {"higher order wins whatever the hierarchy", "Default", 0, 0, "Default", 3, 0, true, kGreen},
        {"layer beats order", "Front", -5, 0, "Default", 10, 0, false, kRed},
        {"background layer stays under", "Background", 50, 0, "Default", 0, 0, true, kGreen},
        {"same order: the nearer z on top", "Default", 0, 1, "Default", 0, -1, true, kGreen},
        {"same order and z: later in the hierarchy on top", "Default", 0, 0, "Default", 0, 0, false, kGreen},
        {"same order and z: later in the hierarchy on top, swapped", "Default", 0, 0, "Default", 0, 0, true, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenWorld w(kW, kH);
        w.Build([&](Scene& s) {
            AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
            auto addRed = [&] {
                // Two units wide at x 0, red covers pixels 142..178; green, half a unit to the
                // right, covers 151..187. That leaves a strip of each alone and a shared part
                // between them.
                auto* r = AddSprite(s, "Red", SolidSprite(kRed, 2), {0, 0, c.redZ}, c.redOrder);
                r->SetSortingLayerName(c.redLayer);
            };
            auto addGreen = [&] {
                // The camera looks from z -10 towards larger z, so in the z case green at -1 is
                // nearer than red at 1.
                auto* g = AddSprite(s, "Green", SolidSprite(kGreen, 2), {0.5f, 0, c.greenZ}, c.greenOrder);
                g->SetSortingLayerName(c.greenLayer);
            };
            // Creation order is the hierarchy order, and the later sprite wins a full tie. The z
            // case creates green first, so green on top there can only come from its z.
            if (c.greenFirstInHierarchy) {
                addGreen();
                addRed();
            } else {
                addRed();
                addGreen();
            }
        });
        w.Draw();
        EXPECT_PIXEL(w, 164, 90, c.top);           // where both overlap
        // The parts drawn alone prove that the losing sprite was drawn and merely covered, not
        // dropped.
        EXPECT_PIXEL(w, 146, 90, kRed);            // red alone (its left part)
        EXPECT_PIXEL(w, 185, 90, kGreen);          // green alone
    }
    // The layer list is static and outlives the test, so it is cut back to Default alone for
    // whatever runs next.
    SortingLayer::Define({"Default"});
}

TEST(DrawingTest, CanvasesDrawAboveTheSceneBySortingOrder) {
    OffscreenWorld w(kW, kH);
    Canvas* top = nullptr;
    Canvas* bottom = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        // An order of 1000 is far above both canvases' orders; the sprite must still stay under
        // them, as its order does not compete with theirs.
        AddSprite(s, "Picture", SolidSprite(kRed, 4), {0, 0, 0}, 1000);
        top = AddCanvas(s, "Popup");
        // The pop-up is created before the bar, so only this order puts it on top.
        top->SetSortingOrder(5);
        AddGraphic<Image>(*AddElement(top->gameObject(), "Panel", {300, 600})->gameObject())->SetColor(kGreen.ToColor());
        bottom = AddCanvas(s, "Hud");
        AddGraphic<Image>(*AddElement(bottom->gameObject(), "Bar", {1200, 300})->gameObject())->SetColor(kBlue.ToColor());
    });
    w.Draw();
    // 1920 x 1080 canvas on 320 x 180: six canvas units a pixel. The pop-up covers x 135..185,
    // the bar rows 65..115, the sprite x 124..196 and rows 54..126.
    EXPECT_PIXEL(w, 160, 90, kGreen);   // the pop-up over the bar over the sprite
    // Right of both the pop-up and the sprite, where only the bar lies.
    EXPECT_PIXEL(w, 230, 90, kBlue);
    // Above the bar's first row and left of the pop-up, so the sprite is uncovered here.
    EXPECT_PIXEL(w, 128, 60, kRed);
    // Changing the order between two draws must re-sort the canvases; the bar's untouched order
    // lies between -1 and 5.
    top->SetSortingOrder(-1);
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, kBlue);
}

TEST(DrawingTest, MaskedHoleShowsTheSceneThroughIt) {
    OffscreenWorld w(kW, kH);
    HoleMask* mask = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        // 20 units are 360 pixels, more than the whole picture, so a pixel is either plain white
        // or white under the mask.
        AddSprite(s, "Picture", SolidSprite(kWhite, 20), {0, 0, 0});
        Canvas* canvas = AddCanvas(s, "TutorialCanvas");
        GameObject* hole = AddElement(canvas->gameObject(), "MaskHole", {})->gameObject();
        mask = hole->AddComponent<HoleMask>();
        mask->SetHoleSize({600, 300});  // 100 x 50 pixels
        // Black at 0.75 turns the white behind it into 64.
        mask->SetColor({0, 0, 0, 0.75f});
    });
    w.Draw();
    const Color32 dark = Darkened(kWhite, 0.75f);
    EXPECT_PIXEL(w, 160, 90, kWhite);
    // The hole covers x 110..210 and rows 65..115; this point lies two or three pixels inside its
    // corner.
    EXPECT_PIXEL(w, 112, 68, kWhite);   // inside the hole's corner
    EXPECT_PIXEL(w, 106, 90, dark);     // left of the hole
    EXPECT_PIXEL(w, 214, 90, dark);     // right
    EXPECT_PIXEL(w, 160, 62, dark);     // above
    EXPECT_PIXEL(w, 160, 118, dark);    // below
    // Where two panels overlapped, the white would be darkened twice, to about 16 instead of 64.
    EXPECT_PIXEL(w, 5, 5, dark);        // the panels overlap nowhere: one darkening everywhere
    EXPECT_PIXEL(w, 110, 64, dark);     // diagonally out of the corner
    EXPECT_PIXEL(w, 315, 175, dark);

    // Moved left, the hole shows another part of the picture.
    static_cast<RectTransform*>(mask->transform())->SetAnchoredPosition({-540, 0});
    // -540 canvas units are 90 pixels, so the hole is now centred at x 70 and spans 20..120,
    // leaving the old centre dark.
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, dark);
    EXPECT_PIXEL(w, 70, 90, kWhite);

    // A round hole: the middle is lit, the square's corners are dark.
    mask->SetRound(true);
    w.Draw();
    EXPECT_PIXEL(w, 70, 90, kWhite);
    // Still inside the hole's rectangle, but (47/50)² + (22/25)² is about 1.66, above 1 and so
    // outside an ellipse fitted into it.
    EXPECT_PIXEL(w, 70 - 47, 90 - 22, dark);
}

TEST(DrawingTest, FlashlightLightsACircleThatFollowsIt) {
    OffscreenWorld w(kW, kH);
    DarknessOverlay* night = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        AddSprite(s, "Picture", SolidSprite(kWhite, 20), {0, 0, 0});
        // The overlay hangs on a plain scene object, not a canvas, so its radius and position are
        // in world units: radius 2 is 36 pixels.
        night = s.CreateObject("Flashlight")->AddComponent<DarknessOverlay>();
        night->SetRadius(2);
        night->SetColor({0, 0, 0, 0.9f});
    });
    w.Draw();
    const Color32 dark = Darkened(kWhite, 0.9f);
    EXPECT_PIXEL(w, 160, 90, kWhite);
    // About 25 pixels from the centre, within the radius of 36.
    EXPECT_PIXEL(w, 160 + 18, 90 + 18, kWhite);     // (1, -1): inside the 2-unit circle
    // 33 pixels each way is inside the 36-pixel square but about 47 from the centre, which tells a
    // circle from a lit square.
    EXPECT_PIXEL(w, 160 + 33, 90 - 33, dark);        // (1.8, 1.8): in the light's square, out of the circle
    EXPECT_PIXEL(w, 160 + 60, 90, dark);             // right shade
    EXPECT_PIXEL(w, 10, 10, dark);

    // Five units left put the light at x 70. The old centre, 90 pixels away, must turn dark, so
    // the shade has to cover what the light left.
    night->transform()->SetPosition({-5, 0, 0});
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, dark);
    EXPECT_PIXEL(w, 70, 90, kWhite);
}

TEST(DrawingTest, RawImageShowsItsUvRectangle) {
    OffscreenWorld w(kW, kH);
    RawImage* raw = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        Canvas* canvas = AddCanvas(s);
        raw = AddGraphic<RawImage>(*AddElement(canvas->gameObject(), "Picture", {1200, 600})->gameObject());
        // Quarters: red upper left, green upper right, blue lower left, yellow lower right.
        auto texture = std::make_shared<Texture>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kYellow));
        texture->Apply();
        raw->SetTexture(texture);
    });
    w.Draw();  // the whole texture over 200 x 100 pixels
    // The picture covers x 60..260 and rows 40..140, so these four points each fall in a different
    // quarter.
    EXPECT_PIXEL(w, 100, 60, kRed);
    EXPECT_PIXEL(w, 220, 60, kGreen);
    EXPECT_PIXEL(w, 100, 120, kBlue);
    EXPECT_PIXEL(w, 220, 120, kYellow);

    // The rectangle is x, y, width, height in texture shares with y from the bottom, so y 0 is the
    // lower edge although pixel row 0 is the top.
    raw->SetUvRect({0.5f, 0, 0.5f, 0.5f});  // the lower-right quarter alone
    w.Draw();
    EXPECT_PIXEL(w, 100, 60, kYellow);
    EXPECT_PIXEL(w, 220, 120, kYellow);

    raw->SetUvRect({0, 0.5f, 1, 0.5f});  // the upper half, stretched
    w.Draw();
    // Row 120 is in the lower half of the picture, which showed blue before; red here means the
    // upper half fills the full height.
    EXPECT_PIXEL(w, 100, 120, kRed);
    EXPECT_PIXEL(w, 220, 60, kGreen);

    // u runs from 0.5 to 1.5. At x 100 it is 0.7, the green right half; at x 220 it is 1.3, which
    // wraps to 0.3, the red left half.
    raw->SetUvRect({0.5f, 0, 1, 1});  // past the edge the texture repeats
    w.Draw();
    EXPECT_PIXEL(w, 100, 60, kGreen);
    EXPECT_PIXEL(w, 220, 60, kRed);
}

TEST(DrawingTest, SplitScreenSecondCameraShowsItsOwnLayers) {
    OffscreenWorld w(kW, kH);
    const Color other{60 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1};
    w.Build([&](Scene& s) {
        Camera* main = AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        main->SetRect({0, 0, 0.5f, 1});
        // Every layer but 9. The green Hidden sprite lies on the red one at a higher order, so it
        // would cover the red if this mask failed.
        main->SetCullingMask(~(1u << 9));
        // 100 units from the main camera, far beyond the roughly 4.4 units it sees to each side,
        // so neither camera's view reaches the other's sprites.
        Camera* second = AddCamera(s, "SecondCamera", {100, 0, -10}, other, false);
        second->SetRect({0.5f, 0, 0.5f, 1});
        second->SetCullingMask(1u << 9);
        AddSprite(s, "Left", SolidSprite(kRed), {0, 0, 0});
        // On layer 9: seen by the second camera only.
        AddSprite(s, "Hidden", SolidSprite(kGreen), {0, 0, 0}, 10)->gameObject()->SetLayer(9);
        AddSprite(s, "Right", SolidSprite(kGreen), {100, 0, 0})->gameObject()->SetLayer(9);
        // Three units wide, it reaches 27 pixels from the centre while the green sprite in front
        // reaches 9. The check 18 pixels out would find blue if the second camera drew it.
        AddSprite(s, "RightBelow", SolidSprite(kBlue, 3), {100, 0, 1});  // layer 0: not for the second camera
    });
    w.Draw();
    // Each half is 160 x 180 with size 5: 18 pixels a unit, centres at x = 80 and 240.
    EXPECT_PIXEL(w, 80, 90, kRed);
    EXPECT_PIXEL(w, 240, 90, kGreen);
    EXPECT_PIXEL(w, 240 + 18, 90, Color32::From(other));
    // Ten pixels either side of the seam at x 160: each camera clears only its own half.
    EXPECT_PIXEL(w, 150, 5, kSky32);
    EXPECT_PIXEL(w, 170, 5, Color32::From(other));
}

TEST(DrawingTest, RenderTextureIsDrawnBeforeTheCamerasShowingIt) {
    OffscreenWorld w(kW, kH);
    SpriteRenderer* subject = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        // The texture camera and its subject are at x 50, out of the main camera's sight, so red
        // in the middle can only arrive through the texture.
        Camera* textureCamera = AddCamera(s, "TextureCamera", {50, 0, -10}, {0, 0, 0, 1}, false);
        textureCamera->SetDepth(10);  // a higher depth, still drawn first
        textureCamera->SetOrthographicSize(1);
        auto target = RenderTexture::Create(64, 64);
        textureCamera->SetTargetTexture(target);
        // Size 1 shows a square two units high, and the four-unit subject fills it, so the whole
        // texture takes the subject's colour.
        subject = AddSprite(s, "Subject", SolidSprite(kRed, 4), {50, 0, 0});
        Canvas* canvas = AddCanvas(s);
        RawImage* raw = AddGraphic<RawImage>(*AddElement(canvas->gameObject(), "CutOut", {300, 300})->gameObject());
        raw->SetTexture(target);
    });
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, kRed);
    EXPECT_PIXEL(w, 160 + 40, 90, kSky32);  // outside the raw image
    // One draw after the change must already show blue. If the texture were drawn after the main
    // camera, the picture would lag a frame and stay red.
    subject->SetSprite(SolidSprite(kBlue, 4));
    w.Draw();
    EXPECT_PIXEL(w, 160, 90, kBlue);
}

TEST(DrawingTest, FilledBarAndRectMaskClip) {
    OffscreenWorld w(kW, kH);
    Image* bar = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        Canvas* canvas = AddCanvas(s);
        // 1200 x 120 canvas units are 200 x 20 pixels; 300 units up is 50 pixels, which centres
        // the bar on row 40.
        bar = AddGraphic<Image>(*AddElement(canvas->gameObject(), "HintBar", {1200, 120}, {0, 300})->gameObject());
        bar->SetColor(kYellow.ToColor());
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(FillMethod::Horizontal);
        bar->SetFillAmount(0.25f);
        // A viewport 600 units wide clips a long strip inside it.
        RectTransform* viewport = AddElement(canvas->gameObject(), "Viewport", {600, 240}, {0, -200});
        viewport->gameObject()->AddComponent<RectMask>();
        // As a child of the viewport the strip is subject to its mask. Unclipped it would span x
        // 10..310 and cover the two points checked for sky.
        AddGraphic<Image>(*AddElement(viewport->gameObject(), "Content", {1800, 120})->gameObject())->SetColor(kGreen.ToColor());
    });
    w.Draw();
    // The bar spans x 60..260 at y 40; a quarter fill reaches x = 110.
    EXPECT_PIXEL(w, 62, 40, kYellow);
    EXPECT_PIXEL(w, 108, 40, kYellow);
    // Just past the fill's end at 110, with 108 just before it, which pins the edge to a few
    // pixels.
    EXPECT_PIXEL(w, 112, 40, kSky32);
    bar->SetFillAmount(1);
    w.Draw();
    EXPECT_PIXEL(w, 250, 40, kYellow);
    // The strip shows inside the viewport (x 110..210) only.
    EXPECT_PIXEL(w, 160, 123, kGreen);
    EXPECT_PIXEL(w, 205, 123, kGreen);
    EXPECT_PIXEL(w, 215, 123, kSky32);
    EXPECT_PIXEL(w, 100, 123, kSky32);
}

TEST(DrawingTest, ScrollingMaterialOffsetMovesThePicture) {
    OffscreenWorld w(kW, kH);
    SpriteRenderer* water = nullptr;
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, kSky);
        auto texture = std::make_shared<Texture>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, x < 4 ? kBlue : kWhite);
        texture->Apply();
        // 144 pixels wide, x 88..232, so 36 pixels either side of the centre is the middle of the
        // blue and of the white half.
        water = AddSprite(s, "Water", Sprite::FromTexture(texture, 1), {0, 0, 0});  // 8 x 8 units
    });
    w.Draw();
    EXPECT_PIXEL(w, 160 - 36, 90, kBlue);
    EXPECT_PIXEL(w, 160 + 36, 90, kWhite);
    // Half a texture's offset swaps the halves: the left point goes from u 0.25 to 0.75, and the
    // right one from 0.75 to 1.25, which wraps to 0.25.
    water->material().SetTextureOffset("_MainTex", {0.5f, 0});
    w.Draw();
    EXPECT_PIXEL(w, 160 - 36, 90, kWhite);
    EXPECT_PIXEL(w, 160 + 36, 90, kBlue);
    EXPECT_FLOAT_EQ(water->material().GetTextureOffset("_MainTex").x, 0.5f);

    // A named overlay layer scrolls on its own over the picture.
    water->material().SetTextureOffset("_MainTex", {0, 0});
    water->material().SetTexture("_BumpMap", render_tests::SolidTexture({255, 0, 0, 255}, 4));
    // Opaque white leaves the layer's texture untinted, so its red fully hides the blue beneath.
    water->material().SetLayerColor("_BumpMap", {1, 1, 1, 1});
    water->material().SetTextureOffset("_BumpMap", {0.25f, 0});
    w.Draw();
    // The extra parentheses keep the preprocessor from splitting the colour's commas into separate
    // macro arguments.
    EXPECT_PIXEL(w, 160 - 36, 90, (Color32{255, 0, 0, 255}));
}

TEST(DrawingTest, ParticlesShowAroundTheirOrigin) {
    OffscreenWorld w(kW, kH);
    w.Build([&](Scene& s) {
        AddCamera(s, "Main Camera", {0, 0, -10}, {0, 0, 0, 1});
        auto* ps = s.CreateObject("ParticlesHolder")->AddComponent<ParticleSystem>();
        // Start and end values are equal, so a particle looks the same at whatever age the frame
        // catches it.
        ps->SetStartColor({1, 0.8f, 0.2f, 1});
        ps->SetEndColor({1, 0.8f, 0.2f, 1});
        ps->SetStartSize(1);
        ps->SetEndSize(1);
        // Without speed the particles do not fly off, so the centre stays covered and a point 30
        // pixels away stays black.
        ps->SetStartSpeed(0);
    });
    w.Draw();
    const Color32 centre = w.At(160, 90);
    // Loose bounds, as particles may blend: the colour is about (255, 204, 51), and the test asks
    // only for clearly bright red and green.
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 150);
    EXPECT_LT(w.At(160 + 30, 90).r, 10);
}

}  // namespace
