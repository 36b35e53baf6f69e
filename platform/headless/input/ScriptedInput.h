#pragma once

#include <deque>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

// Input for headless runs: what each coming frame reports is queued ahead of time. A frame with
// nothing queued reports the held state (keys and pointer) unchanged.
class ScriptedInput : public InputBackend {
public:
    void Poll(InputFrame& frame) override;

    void SetScreen(int width, int height, float dpi = 0) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

    // Key events for the next frame.
    void PressKey(KeyCode key);     // down next frame, up the frame after
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // The primary pointer (mouse and finger 0 together, as a phone's single touch).
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp();

    // Full control: the touches the next frame reports.
    void QueueTouches(std::vector<Touch> touches);

private:
    struct Pending {
        std::vector<KeyCode> down, up;
        bool touchesSet = false;
        std::vector<Touch> touches;
    };
    Pending& Next(size_t ahead = 0);

    std::deque<Pending> queue_;
    int width_ = 1920, height_ = 1080;
    float dpi_ = 0;
    // The pointer as the backend tracks it between frames.
    bool pointerHeld_ = false;
    bool pointerWasHeld_ = false;
    bool pointerPressedPending_ = false;
    bool pointerReleasedPending_ = false;
    Vector2 pointer_;
    Vector2 lastPointer_;
};

}  // namespace engine
