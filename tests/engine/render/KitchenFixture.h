/*
 * Builds one busy scene that brings sprites, particles, a render texture, interface text, filled
 * images and optional masks together in a single frame. BuildKitchen lays out the world part first
 * and the canvases after it, and hands the objects a caller may want to change or measure back
 * through a Kitchen. Pictures are looked up by name and replaced by painted ones where the lookup
 * fails, so the scene can be built without the level's files. The small helpers create one texture
 * or one interface element each and return it for further settings.
 */
#pragma once

// The drawing tests' fixture scene, also shown in a window by seekscape-fixture-window.
#include <cmath>
#include <vector>

#include "engine/render/DarknessOverlay.h"
#include "engine/render/HoleMask.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace render_tests {

using namespace engine;

// The drawing tests' look-at-me scene: a level picture with hidden objects, the play interface
// with labels in Latin and Cyrillic, a hint button, a progress bar, a magnifier showing a
// texture camera, particles, and on demand the two masks (the night flashlight and the
// tutorial's highlight). Written to PNG files under the build folder's screens/.
struct Kitchen {
    // Plain pointers to what BuildKitchen created in the scene; Kitchen deletes none of them, so
    // they must not be used after the scene's objects are gone.
    Camera* camera = nullptr;
    // Stays null, like tutorial, when the scene is built without masks.
    DarknessOverlay* flashlight = nullptr;
    HoleMask* tutorial = nullptr;
    Image* hint = nullptr;
    RectTransform* hintButton = nullptr;
    // In the order of the placement table. BuildKitchen appends here without clearing, so pass it
    // a fresh Kitchen for each scene.
    std::vector<SpriteRenderer*> objects;
};

// A name that doesn't resolve gives null instead of an error, and BuildKitchen takes null as the
// sign to paint a substitute.
inline TextureRef LoadPicture(std::string_view name) {
    if (auto path = Resources::ResolvePath(name)) return Texture::Load(*path);
    return nullptr;
}

// A stand-in when the level's pictures are not there: a warm wall over a wooden floor.
inline TextureRef PaintedBackground() {
    const int w = 512, h = 384;
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 is the top, so the floor takes the rows after 256, the lower third.
            const bool floor = y > h * 2 / 3;
            // Stays between 0.7 and 1.0, so the products below never exceed a byte. Only the floor
            // uses it, as soft upright stripes.
            const float shade = 0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.05f);
            const Color32 c = floor ? Color32{static_cast<uint8_t>(150 * shade), static_cast<uint8_t>(100 * shade), 60, 255}
                                    : Color32{230, static_cast<uint8_t>(200 - y / 6), 160, 255};
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

// A disc of radius 44 in the given colour with a dark rim over its last 4 pixels. The centre is
// 47.5 because the middle of 96 pixels lies between pixels 47 and 48. Pixels outside the disc are
// not written and keep what a new texture holds.
inline TextureRef PaintedObject(Color32 c) {
    auto t = std::make_shared<Texture>(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 47.5f, static_cast<float>(y) - 47.5f);
            if (d < 44) t->SetPixel(x, y, d > 40 ? Color32{40, 30, 20, 255} : c);
        }
    t->Apply();
    return t;
}

// A crisp disc for round buttons.
inline SpriteRef Disc() {
    auto t = std::make_shared<Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f);
            // Gives the edge a one-pixel ramp: full up to a distance of 61, half at 61.5, nothing
            // from 62 on. The disc is white so that the image's own colour decides how a button
            // looks.
            const float a = math::Clamp01(62.0f - d);
            t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    t->Apply();
    return Sprite::FromTexture(t);
}

// Adds a child element with a Text on it. Markup in the text is passed on as it stands, and the
// returned Text allows settings beyond these.
inline Text* Label(GameObject* parent, const char* name, Vector2 size, Vector2 at, std::string text, int fontSize,
            TextAnchor anchor = TextAnchor::MiddleCenter, Color color = Color::White()) {
    Text* t = AddGraphic<Text>(*AddElement(parent, name, size, at)->gameObject());
    t->SetFontSize(fontSize);
    t->SetAlignment(anchor);
    t->SetColor(color);
    t->SetText(std::move(text));
    return t;
}

// Without a sprite the panel is a plain rectangle in the given colour.
inline Image* Panel(GameObject* parent, const char* name, Vector2 size, Vector2 at, Color color, SpriteRef sprite = nullptr) {
    Image* image = AddGraphic<Image>(*AddElement(parent, name, size, at)->gameObject());
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

// Fills an empty scene and sets k's pointers. With masks on, it also adds the flashlight's
// darkness and a second canvas with the tutorial's hole.
inline void BuildKitchen(Scene& s, Kitchen& k, bool masks) {
    k.camera = AddCamera(s, "Main Camera", {0, 0, -10}, {0.1f, 0.1f, 0.12f, 1});
    // Half the visible height, so the camera shows 10.8 units from top to bottom.
    k.camera->SetOrthographicSize(5.4f);

    GameObject* holder = s.CreateObject("SceneHolder");
    TextureRef background = LoadPicture("Level1/background");
    const bool real = background != nullptr;
    if (!background) background = PaintedBackground();
    auto* bg = holder->CreateChild("Background")->AddComponent<SpriteRenderer>();
    // Whatever its size, the picture spans 20.48 units, as the 2048-pixel level pictures do.
    bg->SetSprite(Sprite::FromTexture(background, static_cast<float>(background->width()) / 20.48f));
    // Far below the objects, which keep the default order, while the particles at 200 come above
    // them.
    bg->SetSortingOrder(-100);

    // One hidden object: its picture's name, where it lies, its size and the colour of the disc
    // painted when the picture is missing.
    struct Placed {
        const char* picture;
        Vector3 at;
        float scale;
        bool mirrored;
        Color32 stand;
    };
    const Placed placed[] = {
        {"teapot", {-6.2f, -2.6f, 0}, 1.1f, false, {200, 80, 60, 255}},
        {"pineapple", {-2.5f, 0.8f, 0}, 1.0f, false, {230, 190, 40, 255}},
        {"alarm_clock", {3.6f, 2.1f, 0}, 0.9f, false, {200, 200, 210, 255}},
        {"watermelon", {5.8f, -3.1f, 0}, 1.0f, true, {60, 170, 70, 255}},
        {"cheese", {1.2f, -2.2f, 0}, 1.2f, false, {240, 210, 90, 255}},
        {"kettle", {-4.4f, 2.6f, 0}, 0.8f, true, {120, 120, 140, 255}},
        {"strawberry", {7.4f, 1.0f, 0}, 1.0f, false, {220, 40, 50, 255}},
    };
    for (const Placed& p : placed) {
        // Without the real background the object pictures are not even looked for, so a painted
        // room holds painted objects only. With it, a single missing picture still falls back on
        // its own.
        TextureRef picture = real ? LoadPicture(std::string("Level1/objects/") + p.picture) : nullptr;
        if (!picture) picture = PaintedObject(p.stand);
        GameObject* o = holder->CreateChild(p.picture);
        o->transform()->SetPosition(p.at);
        // A negative x scale mirrors the picture without changing its size.
        o->transform()->SetLocalScale({p.mirrored ? -p.scale : p.scale, p.scale, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::FromTexture(picture));
        k.objects.push_back(sr);
    }

    // A found object's sparkle.
    GameObject* sparkle = s.CreateObject("ParticlesHolder");
    // The same spot as the cheese, whose label below is faded as found; z = -1 brings it nearer to
    // the camera, which stands at -10.
    sparkle->transform()->SetPosition({1.2f, -2.2f, -1});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->SetEmissionCount(60);
    ps->SetStartSpeed(4.5f);
    ps->SetStartSize(0.3f);
    ps->SetEndSize(0.08f);
    ps->SetGravity({0, -3});
    ps->SetStartLifetime(1.2f);
    ps->SetStartColor({1, 0.95f, 0.6f, 1});
    ps->SetEndColor({1, 0.6f, 0.1f, 0});
    ps->SetAdditive(true);
    ps->SetSortingOrder(200);

    // The magnifier: a texture camera over the pineapple, shown in the corner.
    Camera* lens = AddCamera(s, "TextureCamera", {-2.5f, 0.8f, -10}, {0, 0, 0, 1}, false);
    lens->SetOrthographicSize(1.2f);
    // Shared by the lens camera, which draws into it, and the magnifier's RawImage further down,
    // which shows it.
    auto lensTexture = RenderTexture::Create(256, 256);
    lens->SetTargetTexture(lensTexture);

    if (masks) {
        GameObject* night = s.CreateObject("Flashlight");
        night->transform()->SetPosition({3.4f, 1.6f, 0});
        k.flashlight = night->AddComponent<DarknessOverlay>();
        k.flashlight->SetRadius(2.2f);
        k.flashlight->SetColor({0.02f, 0.02f, 0.08f, 0.88f});
    }

    Canvas* canvas = AddCanvas(s, "Canvas");
    GameObject* ui = canvas->gameObject();
    // Top bar: time, title, score.
    Image* top = Panel(ui, "TopBar", {0, 120}, {}, {0.05f, 0.06f, 0.1f, 0.72f});
    // Anchored to both upper corners, the bar takes the canvas's full width, and its own width of
    // 0 adds nothing to that. The pivot at the top edge makes its 120 units hang down from the
    // screen's edge.
    top->rectTransform()->SetAnchors({0, 1}, {1, 1});
    top->rectTransform()->SetPivot({0.5f, 1});
    Label(top->gameObject(), "Timer", {300, 100}, {-780, 0}, "02:45", 56, TextAnchor::MiddleLeft);
    Text* title = Label(top->gameObject(), "Title", {1000, 100}, {0, 0}, "<b>Kitchen</b> · <i>Кухня</i>", 60);
    title->gameObject()->SetTag("UpperCase");
    // Label set this text before the object had its tag, so the same text is set once more with
    // the tag in place.
    title->SetText(title->text());
    Label(top->gameObject(), "Score", {400, 100}, {720, 0}, "Score <color=#FFCC33>1 250</color>", 48,
          TextAnchor::MiddleRight);

    // Bottom bar: the objects to find, in two languages.
    Image* bottom = Panel(ui, "ObjectsBar", {0, 170}, {}, {0.05f, 0.06f, 0.1f, 0.78f});
    // The same stretching as the top bar, with the pivot at the bottom so that the bar grows
    // upwards.
    bottom->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bottom->rectTransform()->SetPivot({0.5f, 0});
    const char* names[][2] = {{"Teapot", "Чайник"}, {"Pineapple", "Ананас"}, {"Alarm clock", "Будильник"},
                              {"Watermelon", "Арбуз"}, {"Cheese", "Сыр"}};
    for (int i = 0; i < 5; ++i) {
        // Slots start 300 apart and are 280 wide, which leaves gaps of 20. The last one is centred
        // on 480 and ends at 620, clear of the hint button that begins at 840 - 75 = 765.
        const float x = -720.0f + static_cast<float>(i) * 300;
        Image* slot = Panel(bottom->gameObject(), "Slot", {280, 130}, {x, 0}, {1, 1, 1, 0.1f});
        Label(slot->gameObject(), "Name", {270, 60}, {0, 25}, names[i][0], 36);
        Text* ru = Label(slot->gameObject(), "NameRu", {270, 50}, {0, -28}, names[i][1], 32, TextAnchor::MiddleCenter,
                         {0.85f, 0.9f, 1, 1});
        if (i == 4) {  // found: faded out
            slot->SetAlpha(0.04f);
            ru->SetAlpha(0.33f);
            // The English label wasn't kept when it was made, so it is found again by its name
            // under the slot.
            slot->gameObject()->transform()->Find("Name")->GetComponent<Text>()->SetAlpha(0.33f);
        }
    }
    // The hint button: a disc with a radial refill and its label.
    Image* hintBack = Panel(bottom->gameObject(), "HintButton", {150, 150}, {840, 0}, {0.15f, 0.17f, 0.25f, 1}, Disc());
    k.hintButton = hintBack->rectTransform();
    // 120 inside 150 leaves a rim of 15 units of the darker disc around the refill.
    k.hint = Panel(hintBack->gameObject(), "Fill", {120, 120}, {}, {1, 0.7f, 0.2f, 1}, Disc());
    k.hint->SetType(ImageType::Filled);
    k.hint->SetFillMethod(FillMethod::Radial360);
    k.hint->SetFillOrigin(FillOrigin::Top);
    // 0.65 of a full turn is 234 degrees, starting at the top.
    k.hint->SetFillAmount(0.65f);
    Label(hintBack->gameObject(), "Label", {140, 60}, {}, "<b>?</b>", 56);

    // Progress of the level under the top bar.
    Image* frame = Panel(ui, "ProgressFrame", {640, 28}, {0, 385}, {0, 0, 0, 0.6f});
    // 4 units smaller than the frame on each side. At 0.6 the fill shows about 379 of its 632
    // units.
    Image* progress = Panel(frame->gameObject(), "Fill", {632, 20}, {}, {0.35f, 0.85f, 0.4f, 1});
    progress->SetType(ImageType::Filled);
    progress->SetFillMethod(FillMethod::Horizontal);
    progress->SetFillAmount(0.6f);

    // A story line with markup, and the magnifier.
    Image* bubble = Panel(ui, "Bubble", {760, 150}, {-540, 200}, {1, 1, 1, 0.85f});
    Text* story = Label(bubble->gameObject(), "Story", {720, 130}, {},
                        "<b>Find</b> the <color=#C07000>golden key</color> before the <i>cat</i> does!\n"
                        "Найдите <color=#C07000>золотой ключ</color>, пока кот не нашёл!",
                        30, TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.15f, 1});
    story->SetLineSpacing(1.1f);
    Image* lensFrame = Panel(ui, "Magnifier", {300, 300}, {760, 150}, {0.9f, 0.85f, 0.7f, 1});
    RawImage* view = AddGraphic<RawImage>(*AddElement(lensFrame->gameObject(), "View", {270, 270})->gameObject());
    view->SetTexture(lensTexture);
    // Shows only the middle 80 percent of the lens texture in each direction, so of the 2.4 units
    // the lens sees in height 1.92 remain.
    view->SetUvRect({0.1f, 0.1f, 0.8f, 0.8f});

    if (masks) {
        Canvas* tutorialCanvas = AddCanvas(s, "TutorialCanvas");
        // Above the main canvas, which keeps its default order, so that the shade covers the play
        // interface too.
        tutorialCanvas->SetSortingOrder(10);
        GameObject* hole = AddElement(tutorialCanvas->gameObject(), "MaskHole", {})->gameObject();
        k.tutorial = hole->AddComponent<HoleMask>();
        k.tutorial->SetHoleSize({200, 200});
        k.tutorial->SetRound(true);
        k.tutorial->SetColor({0, 0, 0, 0.62f});
        Label(tutorialCanvas->gameObject(), "Hint", {900, 120}, {380, -250},
              "Tap the lamp for a hint\nНажмите на лампу, чтобы получить подсказку", 34);
    }
}

// The plain sum of the colour channels, from 0 for black to 765 for white. Alpha is left out, and
// the sum is made in int, so it doesn't wrap at 255.
int Brightness(Color32 c) { return c.r + c.g + c.b; }


}  // namespace render_tests
