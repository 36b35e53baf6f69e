#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/core/Input.h"
#include "platform/sdl/video/LandscapeArea.h"

namespace engine {

// Turns SDL events into the engine's per-frame input: the mouse acts as one finger (touch-made
// mouse events are ignored so a tap never counts twice), real touch screens report their fingers,
// keys report their went-down frame. Two fingers are emulated for the pinch zoom: a drag with
// Ctrl held moves a second finger mirrored about the press point (drag away from the press point
// to zoom in, toward it to zoom out), and each wheel notch plays a short pinch around the pointer
// (up zooms in). The pinches are real touches, so the game's camera control needs no desktop path.
// A window narrower than 4:3 shows the game in its landscape area between two bars: the engine's
// screen is that area, window pixels are mapped into it, and a press, a finger or a wheel notch in
// a bar reaches nothing.
class SdlInput : public InputBackend {
public:
    // Feeds one event; returns true when it was an input event.
    bool Handle(const SDL_Event& event);
    // The window's size in pixels.
    void SetScreen(int width, int height, float dpi) {
        windowWidth_ = width;
        windowHeight_ = height;
        area_ = LandscapeArea(width, height);
        width_ = area_.w;
        height_ = area_.h;
        dpi_ = dpi;
    }
    // Window pixels to one of the window's points, in which SDL tells the mouse (more than one on
    // a high-density display).
    void SetPointScale(float pixelsPerPoint) { pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f; }
    // Where the game shows in the window, in window pixels from the top left.
    const SDL_Rect& area() const { return area_; }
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

    // Window pixels from the top left to the engine's screen, from the area's bottom left.
    Vector2 ToEngine(float x, float y) const {
        return {x - static_cast<float>(area_.x), static_cast<float>(area_.y + area_.h) - y};
    }
    // A mouse position, in the window's points.
    Vector2 MouseToEngine(int x, int y) const {
        return ToEngine(static_cast<float>(x) * pixelsPerPoint_, static_cast<float>(y) * pixelsPerPoint_);
    }
    Vector2 FromNormalised(float x, float y) const {
        return ToEngine(x * static_cast<float>(windowWidth_), y * static_cast<float>(windowHeight_));
    }
    // The engine's point lies in the game's area, not in a bar.
    bool Shown(Vector2 p) const {
        return p.x >= 0 && p.y > 0 && p.x < static_cast<float>(width_) && p.y <= static_cast<float>(height_);
    }
    void PushFinger(std::vector<Touch>& out, int id, Finger& f);

    InputFrame pending_;
    bool held_[3] = {false, false, false};
    bool pressInBar_[3] = {false, false, false};  // its release is not the game's either
    bool pointerInBar_ = false;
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
    int windowWidth_ = 1280, windowHeight_ = 720;
    SDL_Rect area_{0, 0, 1280, 720};
    int width_ = 1280, height_ = 720;  // the engine's screen: the area's size
    float dpi_ = 0;
    float pixelsPerPoint_ = 1;
};

}  // namespace engine
