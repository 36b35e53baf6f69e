#pragma once

#include <SDL.h>

#include "engine/core/Input.h"

namespace engine {

// Turns SDL events into the engine's per-frame input: the mouse acts as one finger (touch-made
// mouse events are ignored so a tap never counts twice), keys report their went-down frame.
class SdlInput : public InputBackend {
public:
    // Feeds one event; returns true when it was an input event.
    bool Handle(const SDL_Event& event);
    void SetScreen(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }
    void Poll(InputFrame& frame) override;

    static KeyCode MapKey(SDL_Keycode key);

private:
    Vector2 ToEngine(int x, int y) const { return {static_cast<float>(x), static_cast<float>(height_ - y)}; }

    InputFrame pending_;
    bool held_[3] = {false, false, false};
    Vector2 mouse_;
    Vector2 lastMouse_;
    bool fingerDown_ = false;
    bool fingerBegan_ = false;
    bool fingerEnded_ = false;
    int width_ = 1280, height_ = 720;
    float dpi_ = 0;
};

}  // namespace engine
