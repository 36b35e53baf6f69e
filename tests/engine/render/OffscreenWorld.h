/*
 * Steps a test world, draws it into memory and reads the picture back, so that a test can check
 * single pixels. A test hands Build a scene function, which the free helpers fill with sprites,
 * cameras and canvas elements, then calls Frame and looks at the result. World, renderer and the
 * last picture read are kept together, and a lookup sees that stored picture, not the live scene.
 * Colours are compared with a small tolerance, and a failed check prints both values.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/video/LandscapeArea.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/support/TestWorld.h"

namespace render_tests {

// A headless world drawn by the real SDL software renderer into an off-screen picture of the
// given size, read back after each frame. The engine's screen is the game's area of it (all of
// it, unless it is narrower than 4:3).
class OffscreenWorld {
public:
    OffscreenWorld(int width, int height) {
        const SDL_Rect area = engine::LandscapeArea(width, height);
        // The engine is told the size of the game's area, not of the picture: a 720 x 1280 picture
        // gives a 720 x 540 screen.
        world_.input().SetScreen(area.w, area.h);
        renderer_ = engine::SdlRenderer::CreateOffscreen(width, height);
    }

    testing_support::TestWorld& world() { return world_; }
    engine::Engine& engine() { return world_.engine(); }
    engine::SdlRenderer& renderer() { return *renderer_; }

    void Build(engine::SceneBuilder builder) {
        world_.Build(std::move(builder));
        world_.Step();  // the scripted screen size reaches the input snapshot
    }
    // One frame stepped, drawn and read back.
    const engine::SdlRenderer::Pixels& Frame() {
        // The returned reference is to the one stored picture, which the next Frame or Draw
        // overwrites; a test comparing two frames has to copy the first.
        world_.Step();
        return Draw();
    }
    // Drawn again without stepping.
    const engine::SdlRenderer::Pixels& Draw() {
        renderer_->RenderFrame(world_.engine());
        pixels_ = renderer_->ReadPixels();
        return pixels_;
    }
    // Coordinates count over the whole picture, bars included. A change to the scene shows here
    // after the next Frame or Draw.
    engine::Color32 At(int x, int y) const { return pixels_.At(x, y); }

private:
    testing_support::TestWorld world_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::SdlRenderer::Pixels pixels_;
};

// Four bytes a pixel in the order r, g, b, a: the default 16 x 16 takes 1024 bytes. The sizes are
// widened before they are multiplied, so the product is not computed in int.
inline std::shared_ptr<engine::Texture> SolidTexture(engine::Color32 c, int size = 16) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    return engine::Texture::FromPixels(size, size, std::move(rgba));
}

// One world unit square (the texture's pixels per unit equal its size).
inline engine::SpriteRef SolidSprite(engine::Color32 c, float units = 1, int size = 16) {
    // Pixels per unit are size / units, so the sprite is `units` wide whatever its texture size:
    // 16 pixels over 2 units gives 8 a unit. The centre pivot puts the object's position in the
    // middle of the square.
    return engine::Sprite::Create(SolidTexture(c, size), {0, 0, float(size), float(size)}, {0.5f, 0.5f}, size / units);
}

inline engine::SpriteRenderer* AddSprite(engine::Scene& s, const char* name, engine::SpriteRef sprite, engine::Vector3 at,
                                         int order = 0) {
    engine::GameObject* o = s.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(std::move(sprite));
    sr->SetSortingOrder(order);
    return sr;
}

inline engine::Camera* AddCamera(engine::Scene& s, const char* name, engine::Vector3 at, engine::Color background,
                                 bool main = true) {
    engine::GameObject* o = s.CreateObject(name);
    // A camera that draws into a texture is added with main = false, so that the tag stays with
    // the one showing the scene.
    if (main) o->SetTag("MainCamera");
    o->transform()->SetPosition(at);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(background);
    return camera;
}

inline engine::Canvas* AddCanvas(engine::Scene& s, const char* name = "Canvas") {
    engine::GameObject* o = s.CreateObject<engine::RectTransform>(name);
    return o->AddComponent<engine::Canvas>();
}

inline engine::RectTransform* AddElement(engine::GameObject* parent, const char* name, engine::Vector2 size,
                                         engine::Vector2 anchored = {}) {
    // The cast holds because the child is created with a RectTransform as its transform.
    auto* rt = static_cast<engine::RectTransform*>(parent->CreateChild<engine::RectTransform>(name)->transform());
    rt->SetSizeDelta(size);
    // The offset is in canvas units with y upwards, while picture rows count downwards: on a 1920
    // x 1080 canvas drawn at 1280 x 720, an offset of (-200, -250) puts the centre at pixel (507,
    // 527).
    rt->SetAnchoredPosition(anchored);
    return rt;
}

// Where pictures for people to look at go: $SEEKSCAPE_SCREENS, else "screens" in the build
// folder (the test program lives in its "tests" folder).
inline std::filesystem::path ScreensFolder() {
    std::filesystem::path folder;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("SEEKSCAPE_SCREENS"); env && *env) {
        folder = env;
    } else {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // From build/tests/program two parents up is build, hence build/screens. Where the link
        // can't be read, the error code form of the call does not throw and the temporary folder
        // is used.
        folder = ec ? std::filesystem::temp_directory_path() / "seekscape-screens" : exe.parent_path().parent_path() / "screens";
    }
    std::filesystem::create_directories(folder);
    return folder;
}

// Each colour channel is compared by itself and alpha is left out: with the default tolerance 200
// matches 203 but not 204.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

inline std::string Describe(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

}  // namespace render_tests

// The arguments appear twice and are evaluated again when the check fails, so they should have no
// side effects. A colour written with braces needs parentheses around it, or its commas split it
// into several macro arguments.
#define EXPECT_PIXEL(world, x, y, color)                                                                         \
    EXPECT_TRUE(render_tests::Near((world).At(x, y), color))                                                      \
        << "pixel (" << (x) << ", " << (y) << ") is " << render_tests::Describe((world).At(x, y)) << ", expected " \
        << render_tests::Describe(color)
