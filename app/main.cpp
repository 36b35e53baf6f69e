#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/headless/input/ScriptedInput.h"
#include "platform/sdl/video/SdlWindow.h"

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall never turns into a jump of game time

int RunHeadless(const app::AppOptions& options) {
    app::GameHost host({.headless = true});
    engine::Engine& engine = host.engine();
    engine::ScriptedInput input;
    input.SetScreen(options.width, options.height);
    engine.SetInputBackend(&input);
    host.Start();
    const int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(1.0 / 60.0);
    engine.ApplicationQuit();
    engine::Log::Info("Headless run ended after " + std::to_string(engine.time().frameCount) + " frames");
    return 0;
}

int RunWindow(const app::AppOptions& options) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int result = 0;
    {
        engine::SdlWindow window;
        std::string error;
        if (!window.Open("Seekscape", options.width, options.height, &error)) {
            engine::Log::Error("The game window could not open (" + error +
                               "). Run with --headless where there is no display.");
            result = 1;
        } else {
            SDL_Renderer* renderer = SDL_CreateRenderer(window.window(), -1, SDL_RENDERER_PRESENTVSYNC);
            if (!renderer) renderer = SDL_CreateRenderer(window.window(), -1, SDL_RENDERER_SOFTWARE);
            app::GameHost host({.headless = false});
            engine::Engine& engine = host.engine();
            engine.SetInputBackend(&window.input());
            host.Start();
            Uint64 last = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            int frame = 0;
            while (window.PumpEvents(engine) && !engine.quitRequested()) {
                const Uint64 now = SDL_GetPerformanceCounter();
                double dt = static_cast<double>(now - last) / frequency;
                last = now;
                if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
                engine.Step(dt);
                if (renderer) {
                    SDL_SetRenderDrawColor(renderer, 18, 22, 34, 255);
                    SDL_RenderClear(renderer);
                    SDL_RenderPresent(renderer);
                }
                if (options.frames >= 0 && ++frame >= options.frames) break;
                // Hold the frame-rate target when the display does not pace us.
                const int target = engine.time().targetFrameRate;
                if (target > 0) {
                    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
                    const double budget = 1.0 / target;
                    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
                }
            }
            engine.ApplicationQuit();
            if (renderer) SDL_DestroyRenderer(renderer);
        }
    }
    SDL_Quit();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "seekscape: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    return options->headless ? RunHeadless(*options) : RunWindow(*options);
}
