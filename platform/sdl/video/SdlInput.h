#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

// Turns SDL events into the engine's per-frame input: the mouse acts as one finger (touch-made
// mouse events are ignored so a tap never counts twice), real touch screens report their fingers,
// keys report their went-down frame. Two fingers are emulated for the pinch zoom: a drag with
// Ctrl held moves a second finger mirrored about the press point (drag away from the press point
// to zoom in, toward it to zoom out), and each wheel notch plays a short pinch around the pointer
// (up zooms in). The pinches are real touches, so the game's camera control needs no desktop path.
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

    // Pixels the fingers of a wheel pinch start apart, and how far one wheel notch moves each
    // finger (the distance changes by twice that); notches waiting beyond the cap are dropped.
    static constexpr float kWheelPinchStart = 200.0f;
    static constexpr float kWheelPinchStep = 15.0f;
    static constexpr float kWheelPinchMaxNotches = 5.0f;
    // How far both fingers of a wheel pinch slide together (their distance stays), pixels.
    static constexpr float kWheelPinchSlide = 40.0f;

    // The touches of one wheel pinch, queued for the coming frames (four frames).
    void QueueWheelPinch(float notches);

private:
    struct Finger {
        Vector2 position;
        Vector2 last;
        bool began = false;
        bool ended = false;
    };

    Vector2 ToEngine(int x, int y) const { return {static_cast<float>(x), static_cast<float>(height_ - y)}; }
    Vector2 FromNormalised(float x, float y) const {
        return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
    }
    void PushFinger(std::vector<Touch>& out, int id, Finger& f);

    InputFrame pending_;
    bool held_[3] = {false, false, false};
    Vector2 mouse_;
    Finger pointer_;
    bool pointerActive_ = false;
    // Ctrl + drag: the mirrored second finger.
    bool mirrorActive_ = false;
    Vector2 mirrorCentre_;
    Finger mirror_;
    // Real touch-screen fingers by SDL finger id, in the order they came down.
    std::map<SDL_FingerID, int> fingerSlots_;
    std::map<int, Finger> realFingers_;
    int nextSlot_ = 0;
    // Wheel pinches waiting to be played, one frame each, and the notches not yet played.
    std::deque<std::vector<Touch>> scriptedTouches_;
    float wheelNotches_ = 0;
    int width_ = 1280, height_ = 720;
    float dpi_ = 0;
};

}  // namespace engine
