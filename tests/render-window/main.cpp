// The drawing tests' fixture scene in a real window: the same scene the tests render off screen,
// to be looked at live. Esc or closing the window ends it.
#include <SDL.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "platform/sdl/video/SdlWindow.h"
#include "tests/engine/render/KitchenFixture.h"

int main(int argc, char** argv) {
    const bool masks = argc > 1 && std::string(argv[1]) == "--masks";
    int frames = -1;
    if (argc > 2 && std::string(argv[1]) == "--frames") frames = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    int result = 0;
    {
        engine::SdlWindow window;
        std::string error;
        if (!window.Open("Seekscape drawing fixture", 1280, 720, &error)) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            result = 1;
        } else {
            engine::Engine engine;
            engine.SetInputBackend(&window.input());
            // The renderer brings the picture decoder the scene's pictures need.
            auto renderer = engine::SdlRenderer::CreateForWindow(window.window());
            window.DrawnBy(renderer.get());
            render_tests::Kitchen kitchen;
            engine.RegisterScene("Fixture", [&](engine::Scene& s) { render_tests::BuildKitchen(s, kitchen, masks); });
            engine.LoadScene("Fixture");
            double sinceBurst = 0;
            for (int frame = 0; window.PumpEvents(engine) && frame != frames; ++frame) {
                engine.Step(1.0 / 60.0);
                if (engine.input().GetKeyDown(engine::KeyCode::Escape)) break;
                if ((sinceBurst += 1.0 / 60.0) > 2.0) {
                    sinceBurst = 0;
                    for (auto* p : engine.FindAll<engine::ParticleSystem>()) p->Play();
                }
                if (renderer) renderer->RenderFrame(engine);
                SDL_Delay(16);
            }
        }
    }
    SDL_Quit();
    return result;
}
