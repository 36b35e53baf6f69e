/*
 * Starts the game from the command line, either in a window or headless, and turns the outcome
 * into an exit code. Both runs build a host, put the input filter and the ad cover in place, load
 * the first scene and then loop. Each turn feeds script input, steps the engine, draws, and takes
 * the pictures that are due. RunPlan holds what the two loops share and can end either of them
 * before or after a frame.
 */
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AdOverlayView.h"
#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "app/LevelJump.h"
#include "app/PlayScript.h"
#include "desktop/plugin/DesktopPlugin.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/headless/input/ScriptedInput.h"
#include "platform/sdl/video/LandscapeArea.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "platform/sdl/video/SdlWindow.h"

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall never turns into a jump of game time
constexpr double kFixedStep = 1.0 / 60.0;

// What a run does besides playing: the screenshot at a time, the script, the frame limit.
class RunPlan {
public:
    explicit RunPlan(const app::AppOptions& options) : options_(options) {}

    // Must run before scripted() or fixedSteps() is asked, as both look at the loaded script. No
    // script named counts as success.
    bool LoadScript() {
        if (options_.script.empty()) return true;
        std::string error;
        script_ = app::PlayScript::Load(options_.script, &error);
        if (!script_) engine::Log::Error("The play script " + options_.script + " cannot be used: " + error);
        return script_.has_value();
    }
    bool scripted() const { return script_.has_value(); }
    // Fixed steps when the run must repeat exactly.
    bool fixedSteps() const { return options_.headless || scripted() || !options_.screenshot.empty(); }

    // Before the frame: the jump into a level, the script's input. False once the run should end.
    bool BeforeFrame(double now, engine::ScriptedInput& input, int screenHeight) {
        // After the first frame, once the first scene has put up the game's services.
        if (options_.levelMode >= 0 && !jumped_ && now > kFixedStep * 1.5) {
            // With fixed steps the limit is 25 ms: frame 1 ends at 16.7 ms and is passed over,
            // frame 2 ends at 33.3 ms and jumps. The flag keeps later frames from jumping again.
            jumped_ = true;
            app::JumpToLevel(engine::Engine::Current(), options_.levelMode, options_.levelLocation);
        }
        if (!script_) return true;
        auto actions = script_->Advance(now, input, screenHeight);
        // Held until AfterFrame, when the picture exists. A quit ends the loop before this frame
        // is drawn, so a screenshot due in the same frame as the quit is not taken.
        pendingShots_ = std::move(actions.screenshots);
        return !actions.quit;
    }
    // After the frame is drawn: screenshots due. False once the run should end.
    bool AfterFrame(double now, int frame, engine::SdlRenderer* renderer) {
        for (const auto& file : pendingShots_) Shoot(renderer, file);
        pendingShots_.clear();
        // The time is reached or passed, never matched exactly, so the default of 0 takes the
        // first frame. This picture ends the run, unlike those a script asks for.
        if (!options_.screenshot.empty() && now + 1e-9 >= options_.screenshotAt) {
            Shoot(renderer, options_.screenshot);
            return false;
        }
        // Frames count from 1, so a limit of 0 still runs one frame.
        if (options_.frames >= 0 && frame >= options_.frames) return false;
        return true;
    }
    bool failed() const { return failed_; }

private:
    void Shoot(engine::SdlRenderer* renderer, const std::string& file) {
        if (!renderer || !renderer->Screenshot(file)) {
            engine::Log::Error("The screenshot " + file + " could not be written");
            // A failed picture does not stop a script; it is remembered and makes the exit code 1.
            failed_ = true;
            return;
        }
        engine::Log::Info("Screenshot written to " + file);
    }

    // Held by reference, so the options must outlive the plan.
    const app::AppOptions& options_;
    std::optional<app::PlayScript> script_;
    std::vector<std::string> pendingShots_;
    bool failed_ = false;
    bool jumped_ = false;
};

// The script is read before the host is built, so an unusable one returns 2 without starting the
// game.
int RunHeadless(const app::AppOptions& options) {
    RunPlan plan(options);
    if (!plan.LoadScript()) return 2;
    app::GameHost host({.headless = true});
    engine::Engine& engine = host.engine();
    engine::ScriptedInput input;
    // The engine's screen is the game's landscape area of the output; a script's taps are in it.
    const SDL_Rect area = engine::LandscapeArea(options.width, options.height);
    input.SetScreen(area.w, area.h);
    app::SwallowingInput filtered(input, [&host] { return host.plugin().overlay().swallowsInput(); });
    engine.SetInputBackend(&filtered);
    app::AdOverlayView::Create(engine, host.plugin().overlay());
    // Drawing costs time, so a headless run draws only when it has pictures to take.
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (!options.screenshot.empty() || plan.scripted())
        renderer = engine::SdlRenderer::CreateOffscreen(options.width, options.height);
    host.Start();
    // Without a frame limit, a screenshot or a script, nothing in the plan would end the run, so
    // it stops after 600 frames, which is 10 seconds of simulated time.
    const int limit = options.frames < 0 && options.screenshot.empty() && !plan.scripted() ? 600 : -1;
    for (int frame = 1; !engine.quitRequested(); ++frame) {
        // Multiplied rather than summed, so rounding errors do not pile up over a long run.
        const double now = frame * kFixedStep;
        // The order matters: input set here is seen by this frame's step, and AfterFrame
        // photographs what that step produced.
        if (!plan.BeforeFrame(now, input, area.h)) break;
        engine.Step(kFixedStep);
        if (renderer) renderer->RenderFrame(engine);
        if (!plan.AfterFrame(now, frame, renderer.get())) break;
        if (limit >= 0 && frame >= limit) break;
    }
    // Reached from each way out of the loop, while the host and its engine are still alive.
    engine.ApplicationQuit();
    engine::Log::Info("Headless run ended after " + std::to_string(engine.time().frameCount) + " frames");
    return plan.failed() ? 1 : 0;
}

int RunWindow(const app::AppOptions& options) {
    RunPlan plan(options);
    if (!plan.LoadScript()) return 2;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int result = 0;
    {
        // The inner block makes the window, host and renderer end before SDL_Quit below.
        engine::SdlWindow window;
        std::string error;
        if (!window.Open("Seekscape", options.width, options.height, &error)) {
            engine::Log::Error("The game window could not open (" + error +
                               "). Run with --headless where there is no display.");
            result = 1;
        } else {
            app::GameHost host({.headless = false});
            engine::Engine& engine = host.engine();
            // A script plays instead of the mouse, so that it repeats exactly.
            engine::ScriptedInput scripted;
            scripted.SetScreen(window.input().area().w, window.input().area().h);
            // The cast gives both branches the common base type, without which the conditional
            // would not compile.
            engine::InputBackend& source = plan.scripted() ? static_cast<engine::InputBackend&>(scripted) : window.input();
            app::SwallowingInput filtered(source, [&host] { return host.plugin().overlay().swallowsInput(); });
            engine.SetInputBackend(&filtered);
            app::AdOverlayView::Create(engine, host.plugin().overlay());
            auto renderer = engine::SdlRenderer::CreateForWindow(window.window());
            if (!renderer) engine::Log::Error("No renderer for the window; the screen stays empty");
            window.DrawnBy(renderer.get());
            host.Start();
            // Read after Start, so the time spent loading the first scene does not count towards
            // the first frame.
            Uint64 last = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            double now = 0;
            for (int frame = 1; window.PumpEvents(engine) && !engine.quitRequested(); ++frame) {
                const Uint64 start = SDL_GetPerformanceCounter();
                double dt = static_cast<double>(start - last) / frequency;
                last = start;
                // After a two-second stall the game moves on by 0.1 seconds. Runs with fixed steps
                // ignore the measured time altogether.
                if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
                if (plan.fixedSteps()) dt = kFixedStep;
                now += dt;
                // Read again each frame, so the script's positions are flipped with the current
                // height if the area changes.
                const SDL_Rect area = window.input().area();
                scripted.SetScreen(area.w, area.h);
                if (!plan.BeforeFrame(now, scripted, area.h)) break;
                engine.Step(dt);
                if (renderer) renderer->RenderFrame(engine);
                if (!plan.AfterFrame(now, frame, renderer.get())) break;
                // Hold the frame-rate target when the display does not pace us.
                const int target = engine.time().targetFrameRate;
                if (target > 0) {
                    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
                    const double budget = 1.0 / target;
                    // At a target of 60 the budget is 16.7 ms; a frame that took 10 ms leaves 6.7,
                    // cut to a delay of 6 whole milliseconds. A target of zero or less means no
                    // wait.
                    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
                }
            }
            engine.ApplicationQuit();
            if (plan.failed()) result = 1;
        }
    }
    SDL_Quit();
    return result;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failed start or screenshot, and 2 for a command line or
// script that cannot be used. Usage goes to stderr after an error but to stdout when asked for.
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
