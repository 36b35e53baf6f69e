/*
 * Checks what the render system puts into a frame and in which order, without drawing a picture.
 * One test renders through a counting renderer and compares the statistics; the other builds the
 * draw list itself and reads its commands. Both step the world once after building it, so that the
 * scripted screen size is in force when the cameras are laid out.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Ten pixels at ten a unit make a square of one world unit, and the static keeps one sprite and
// texture for the calls that follow.
SpriteRef Square() {
    static const SpriteRef sprite = Sprite::Create(std::make_shared<Texture>(10, 10), {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
    return sprite;
}

SpriteRenderer* Put(Scene& s, const char* name, Vector3 at, int layer = 0) {
    GameObject* o = s.CreateObject(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(Square());
    return sr;
}

// Headless: the frame is built and counted, nothing is drawn.
TEST(RenderSystemTest, CullsByViewAndLayerAndSkipsHiddenObjects) {
    TestWorld w;
    w.input().SetScreen(1280, 720);
    SpriteRenderer* disabled = nullptr;
    w.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        // Clears bit 10 of the mask, so this camera leaves out layer 10 and sees the other layers.
        cam->AddComponent<Camera>()->SetCullingMask(~(1u << 10));
        Put(s, "InView", {1, 1, 0});
        // Its left edge is at 9.2 - 0.5 = 8.7, still inside the view, so culling has to go by the
        // bounds and not by the centre.
        Put(s, "AtTheEdge", {9.2f, 0, 0});   // the view ends at x = 8.89; half a unit wide
        Put(s, "FarAway", {40, 0, 0});
        Put(s, "OtherLayer", {0, 0, 0}, 10);
        Put(s, "Inactive", {0, 0, 0})->gameObject()->SetActive(false);
        disabled = Put(s, "Disabled", {0, 0, 0});
        disabled->SetEnabled(false);
    });
    w.Step();
    RenderSystem system;
    NullRenderer null(1280, 720);
    system.Render(w.engine(), null);
    EXPECT_EQ(system.stats().cameras, 1);
    EXPECT_EQ(system.stats().renderersDrawn, 2);
    // FarAway is the one counted. Objects left out for their layer, or for being inactive or
    // disabled, do not count as culled.
    EXPECT_EQ(system.stats().renderersCulled, 1);
    EXPECT_EQ(null.frames(), 1);
    // Two triangles for each of the two squares drawn.
    EXPECT_EQ(null.lastTriangleCount(), 4u);
}

TEST(RenderSystemTest, TextureCamerasFirstOverlaysLast) {
    TestWorld w;
    w.input().SetScreen(1280, 720);
    std::shared_ptr<RenderTexture> target = RenderTexture::Create(64, 64);
    w.Build([&](Scene& s) {
        GameObject* main = s.CreateObject("Main Camera");
        main->transform()->SetPosition({0, 0, -10});
        // The depths run against the expected order: by depth alone this camera, at -5, would come
        // before the texture camera at 50.
        main->AddComponent<Camera>()->SetDepth(-5);
        GameObject* tex = s.CreateObject("TextureCamera");
        tex->transform()->SetPosition({0, 0, -10});
        auto* texCamera = tex->AddComponent<Camera>();
        texCamera->SetDepth(50);
        texCamera->SetTargetTexture(target);
        Put(s, "Thing", {0, 0, 0});
        GameObject* canvas = s.CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        AddGraphic<Image>(*canvas->CreateChild<RectTransform>("Panel"));
    });
    w.Step();
    RenderSystem system;
    DrawList list;
    system.BuildFrame(w.engine(), 1280, 720, list);
    // Expected: black fill, switch to the texture, its clear and sprite, back to the screen,
    // the main camera's clear and sprite, then the panel.
    std::vector<DrawList::Kind> kinds;
    std::vector<const Texture*> targets;
    for (const auto& c : list.commands()) {
        // Clip changes are passed over, so the test fixes the order of drawing and not how often
        // the clip is set.
        if (c.kind == DrawList::Kind::SetClip) continue;
        kinds.push_back(c.kind);
        if (c.kind == DrawList::Kind::SetTarget) targets.push_back(c.target.get());
    }
    using K = DrawList::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Fill, K::SetTarget, K::Fill, K::Triangles, K::SetTarget, K::Fill, K::Triangles,
                                     K::Triangles}));
    // A null target stands for the screen.
    EXPECT_EQ(targets, (std::vector<const Texture*>{target.get(), nullptr}));
    // The panel has no sprite, so it is drawn with the plain white texture; this tells its
    // triangles from the main camera's sprite.
    EXPECT_EQ(list.commands().back().texture, Texture::White());
    EXPECT_EQ(system.stats().graphicsDrawn, 1);

    // A group alpha source fades the interface; at zero the graphic is skipped.
    static float groupAlpha = 0.5f;
    Graphic::SetGroupAlphaSource([](const GameObject&) { return groupAlpha; });
    system.BuildFrame(w.engine(), 1280, 720, list);
    // Half of 255 is 127.5, rounded up.
    EXPECT_EQ(list.vertices().back().color.a, 128);
    groupAlpha = 0;
    system.BuildFrame(w.engine(), 1280, 720, list);
    EXPECT_EQ(system.stats().graphicsDrawn, 0);
    // The source is set on the class and not on one graphic, so left in place it would fade the
    // interface in later tests too.
    Graphic::SetGroupAlphaSource(nullptr);
}

}  // namespace
