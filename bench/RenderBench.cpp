// Frame time of a level-like scene drawn by SDL's software renderer at 1280 x 720: a
// 2048 x 1536 background, 80 sprites, 20 interface images and 30 text labels, against the
// 16.7 ms a frame has at 60 fps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "platform/headless/input/ScriptedInput.h"
#include "platform/sdl/video/SdlRenderer.h"

namespace {

using namespace engine;

// Paints a gradient, red rising with x and green with y, while the seed sets a constant blue so
// that pictures differ. A round one is transparent outside the ellipse that fits its rectangle.
TextureRef Painted(int w, int h, uint8_t seed, bool round) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are mapped to the range -1 to 1 on each axis: at width 80, x = 0 gives
            // -0.9875 and x = 79 gives 0.9875. Since each axis is scaled by its own size, the unit
            // circle test below cuts an ellipse when the sides differ.
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const bool inside = !round || dx * dx + dy * dy < 1;
            t->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), seed,
                               static_cast<uint8_t>(inside ? 255 : 0)});
        }
    t->Apply();
    return t;
}

// The cast relies on the child being created with a RectTransform as its transform.
RectTransform* Element(GameObject* parent, const char* name, Vector2 size, Vector2 at) {
    auto* rt = static_cast<RectTransform*>(parent->CreateChild<RectTransform>(name)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

void BuildLevel(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(5.4f);

    GameObject* holder = s.CreateObject("SceneHolder");
    auto* bg = holder->CreateChild("Background")->AddComponent<SpriteRenderer>();
    bg->SetSprite(Sprite::FromTexture(Painted(2048, 1536, 90, false)));
    // Lower than the orders 0 to 2 given to the sprites below.
    bg->SetSortingOrder(-100);
    std::vector<SpriteRef> pictures;
    // Ten pictures from 80 x 120 to 152 x 84, shared by the sprites and panels, so 80 sprites use
    // ten textures, eight sprites to each.
    for (int i = 0; i < 10; ++i)
        pictures.push_back(Sprite::FromTexture(Painted(80 + 8 * i, 120 - 4 * i, static_cast<uint8_t>(i * 25), true)));
    for (int i = 0; i < 80; ++i) {
        GameObject* o = holder->CreateChild("Object" + std::to_string(i));
        // Ten columns by eight rows, with x from -8.5 to 8.6 and y from -4.2 to 3.85; the integer
        // division picks the row.
        o->transform()->SetPosition({-8.5f + static_cast<float>(i % 10) * 1.9f, -4.2f + static_cast<float>(i / 10) * 1.15f, 0});
        // A negative x scale mirrors every seventh sprite, so flipped quads are drawn too.
        if (i % 7 == 0) o->transform()->SetLocalScale({-1, 1, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(pictures[static_cast<size_t>(i % 10)]);
        // The order cycles by 3 while the picture cycles by 10, so sprites in one layer have
        // different textures.
        sr->SetSortingOrder(i % 3);
    }

    GameObject* ui = s.CreateObject<RectTransform>("Canvas");
    ui->AddComponent<Canvas>();
    // Five columns by four rows; the 420 step is wider than a 260 panel, so panels do not overlap
    // each other.
    for (int i = 0; i < 20; ++i) {
        Image* image = AddGraphic<Image>(*Element(ui, "Panel", {260, 120}, {-840.0f + static_cast<float>(i % 5) * 420,
                                                                          -460.0f + static_cast<float>(i / 5) * 300})
                                             ->gameObject());
        image->SetSprite(pictures[static_cast<size_t>(i % 10)]);
        // Alpha below 1 makes even the opaque middle of a picture blend with what lies under it.
        image->SetColor({1, 1, 1, 0.8f});
    }
    const char* words[] = {"Teapot", "Чайник", "Pineapple", "Ананас", "Alarm clock", "Будильник"};
    for (int i = 0; i < 30; ++i) {
        Text* t = AddGraphic<Text>(*Element(ui, "Label", {360, 60}, {-760.0f + static_cast<float>(i % 5) * 380,
                                                                    -500.0f + static_cast<float>(i / 5) * 190})
                                        ->gameObject());
        t->SetFontSize(34);
        t->SetAlignment(TextAnchor::MiddleCenter);
        // The number makes all 30 strings distinct although the six words repeat, and the words
        // alternate between Latin and Cyrillic.
        t->SetText(std::string(words[i % 6]) + " " + std::to_string(i));
    }
}

struct Level {
    Engine engine;
    ScriptedInput input;
    std::unique_ptr<SdlRenderer> renderer;

    // The input backend and its screen size are in place before the scene loads, and one step runs
    // before the first drawing. Every benchmark builds its own Level ahead of its timed loop, so
    // none of this is timed.
    Level() {
        input.SetScreen(1280, 720);
        engine.SetInputBackend(&input);
        engine.RegisterScene("Level", BuildLevel);
        engine.LoadScene("Level");
        engine.Step(1.0 / 60.0);
        renderer = SdlRenderer::CreateOffscreen(1280, 720);
        renderer->RenderFrame(engine);  // uploads and rasterised text runs happen once
    }
};

// Build and draw: what the desktop loop spends on drawing each frame.
void RenderLevelFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    {
        Level level;
        // The engine is not stepped here, so each pass draws the same scene state.
        for (auto _ : state) level.renderer->RenderFrame(level.engine);
        // A reference into the renderer, so it must be read before the level goes out of scope.
        const auto& stats = level.renderer->renderSystem().stats();
        state.counters["sprites"] = stats.renderersDrawn;
        state.counters["graphics"] = stats.graphicsDrawn;
        state.counters["batches"] = static_cast<double>(stats.batches);
    }
    Log::SetEnabled(true);
}

// The engine's share alone: walking the scenes into a draw list.
void BuildLevelDrawList(benchmark::State& state) {
    Log::SetEnabled(false);
    {
        Level level;
        // Made outside the loop, so constructing the list is not timed.
        DrawList list;
        for (auto _ : state) {
            level.renderer->renderSystem().BuildFrame(level.engine, 1280, 720, list);
            // Using the result keeps the compiler from dropping work whose outcome nothing else
            // reads.
            benchmark::DoNotOptimize(list.triangleCount());
        }
    }
    Log::SetEnabled(true);
}

// A whole frame: the engine step and the drawing.
void StepAndRenderLevel(benchmark::State& state) {
    Log::SetEnabled(false);
    {
        Level level;
        for (auto _ : state) {
            // The step comes first, so each drawing shows the state that step left.
            level.engine.Step(1.0 / 60.0);
            level.renderer->RenderFrame(level.engine);
        }
    }
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(RenderLevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildLevelDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAndRenderLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
