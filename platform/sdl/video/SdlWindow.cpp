/*
 * Opens an SDL window and turns its event queue into calls on the engine, the renderer and the
 * input backend. Open comes first, since it starts the video subsystem and makes the window that
 * the size methods query. The input learns the size when the window opens and again on each size
 * change. One paused flag is shared by the F8 key and the window events.
 */
#include "platform/sdl/video/SdlWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/sdl/video/SdlRenderer.h"

namespace engine {

SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    // Set before the window is made, so that the destructor gives the subsystem back even when
    // creating the window fails.
    videoInitialised_ = true;
    // Phones never sleep during play; neither does the desktop window.
    SDL_DisableScreenSaver();
    // A mouse makes no touch events, so one click does not arrive twice; a finger still produces
    // mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    TellInputTheSize();
    return true;
}

void SdlWindow::TellInputTheSize() {
    float dpi = 0;
    // A display that cannot tell its density is reported as 0.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0;
    input_.SetScreen(width(), height(), dpi);
    int points = 0;
    SDL_GetWindowSize(window_, &points, nullptr);
    // Pixels per window point: 2560 pixels across 1280 points give 2. A width of 0 falls back to 1
    // instead of dividing by it.
    input_.SetPointScale(points > 0 ? static_cast<float>(width()) / static_cast<float>(points) : 1.0f);
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::PumpEvents(Engine& engine) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Closing does not end the loop: the events still queued are handled before false is
        // returned.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        // F8 sends the game to the background and back, as a phone's home button would.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F8 && !e.key.repeat) {
            paused_ = !paused_;
            engine.ApplicationPause(paused_);
        }
        if (renderer_ && (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)) renderer_->RedrawAll();
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    if (renderer_) renderer_->RedrawAll();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    if (renderer_) renderer_->RedrawAll();
                    TellInputTheSize();
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Minimising can also take the focus away; the flag lets only the first of the
                    // two events pause the engine.
                    if (!paused_) {
                        paused_ = true;
                        engine.ApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (paused_) {
                        paused_ = false;
                        engine.ApplicationPause(false);
                    }
                    break;
                default: break;
            }
        }
        // Comes last, so after a resize the input already has the new size when it sees the event.
        input_.Handle(e);
    }
    return open;
}

}  // namespace engine
