// The built-in level pictures through the real loader and the real software renderer: every
// location builds, its hidden objects carry what the play needs, and a screenshot of each is
// written under the build folder for a person to judge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/physics/BoxCollider2D.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/setup/EngineSetup.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::filesystem::path ScreensFolder() {
    if (const char* env = std::getenv("SEEKSCAPE_SCREENS")) return env;
    return std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
}

class BuiltInPictures : public ::testing::TestWithParam<int> {};

TEST_P(BuiltInPictures, BuildAndDraw) {
    const int location = GetParam();
    InstallEngineTypes();
    HeadlessAudioBackend audio;
    AudioBackend::SetCurrent(&audio);
    testing_support::TestWorld world;
    world.input().SetScreen(1024, 768);
    auto renderer = SdlRenderer::CreateOffscreen(1024, 768);
    ASSERT_TRUE(renderer);

    TemplateRef tmpl = LoadBuiltInPrefab("Level" + std::to_string(location));
    ASSERT_TRUE(tmpl);
    GameObject* picture = nullptr;
    world.Build([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(7.68f);  // the 1536-pixel picture fills the height
        picture = world.engine().Instantiate(*tmpl);
    });
    ASSERT_NE(picture, nullptr);
    GameObject* objects = picture->Find("ObjectsHolder");
    ASSERT_NE(objects, nullptr);
    EXPECT_GE(objects->childCount(), 30);
    for (int i = 0; i < objects->childCount(); ++i) {
        GameObject* object = objects->GetChild(i);
        SCOPED_TRACE(object->name());
        GameObject* sprite = object->Find("AnimationHolder/ObjectSprite");
        ASSERT_NE(sprite, nullptr);
        auto* renderer2d = sprite->GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer2d, nullptr);
        EXPECT_TRUE(renderer2d->sprite());
        auto* collider = sprite->GetComponent<BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled());  // enabled by the play while the object is on offer
        EXPECT_NE(object->Find("AnimationHolder/Pivot"), nullptr);
    }
    auto* background = picture->Find("BackgroundHolder/BackgroundImage")->GetComponent<SpriteRenderer>();
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->sprite());

    world.Step();
    renderer->RenderFrame(world.engine());
    std::filesystem::create_directories(ScreensFolder());
    const auto file = ScreensFolder() / ("picture-" + std::to_string(location) + ".png");
    EXPECT_TRUE(renderer->SavePng(file.string()));
    // The picture covers the screen: no black left in the middle of it.
    auto px = renderer->ReadPixels();
    auto centre = px.At(512, 384);
    EXPECT_GT(int(centre.r) + centre.g + centre.b, 60);
    AudioBackend::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Locations, BuiltInPictures, ::testing::Values(1, 2, 3));

}  // namespace
