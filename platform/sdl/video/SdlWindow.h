#pragma once

#include <SDL.h>

#include <string>

#include "platform/sdl/video/SdlInput.h"

namespace engine {

class Engine;
class SdlRenderer;

// The desktop window: opens resizable, pumps events into the input backend, reports the app
// pausing when the window is minimised or loses focus.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with the reason, when no window can be opened.
    bool Open(const std::string& title, int width, int height, std::string* error);
    // Handles pending events; false once the window was closed.
    bool PumpEvents(Engine& engine);
    void ToggleFullscreen();
    // The renderer drawing into the window, told to draw its next frame whole when the window's
    // pixels were lost (exposed, resized, the device reset); none stops that.
    void DrawnBy(SdlRenderer* renderer) { renderer_ = renderer; }

    SDL_Window* window() const { return window_; }
    SdlInput& input() { return input_; }
    int width() const;
    int height() const;

private:
    // The window's size in pixels, and in points for the mouse, to the input.
    void TellInputTheSize();

    SDL_Window* window_ = nullptr;
    SdlInput input_;
    SdlRenderer* renderer_ = nullptr;
    bool paused_ = false;
    bool videoInitialised_ = false;
};

}  // namespace engine
