#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game and its tools use. Escape is the phone's back key.
enum class KeyCode : uint8_t {
    None, Escape, Space, Return, Backspace, Tab, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, Up, Down, Left, Right,
    Count
};

// What a backend reports for one frame: the pointer, the touches and the keys' events.
struct InputFrame {
    std::vector<Touch> touches;  // finger 0 first
    Vector2 mousePosition;
    bool mouseHeld[3] = {false, false, false};
    bool mousePressedThisFrame[3] = {false, false, false};   // a press, even if released again
    bool mouseReleasedThisFrame[3] = {false, false, false};
    float scrollDelta = 0;
    std::vector<KeyCode> keysPressed;   // went down during the frame, in order
    std::vector<KeyCode> keysReleased;
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 0;  // 0 when unknown
};

// Gathers a frame's input from the backend.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputFrame& frame) = 0;
};

// The snapshot game code reads; it changes only at the start of a frame.
class Input {
public:
    void BeginFrame(InputFrame frame);

    int touchCount() const { return static_cast<int>(frame_.touches.size()); }
    const Touch& GetTouch(int index) const { return frame_.touches.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return frame_.touches; }
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool on) { multiTouchEnabled_ = on; }

    Vector2 mousePosition() const { return frame_.mousePosition; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    float scrollDelta() const { return frame_.scrollDelta; }

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }

    int screenWidth() const { return frame_.screenWidth; }
    int screenHeight() const { return frame_.screenHeight; }
    float dpi() const { return frame_.dpi; }

    static Input& Current();

private:
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    InputFrame frame_;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up_{};
    bool multiTouchEnabled_ = true;
};

}  // namespace engine
