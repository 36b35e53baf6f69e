/*
 * Turns a backend's report into the snapshot that game code reads for one frame. BeginFrame
 * replaces the old frame, clears the one-frame key flags and folds the key events into held_,
 * which carries over between frames.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void Input::BeginFrame(InputFrame frame) {
    frame_ = std::move(frame);
    // With multi-touch off the game sees only the first finger, as a phone reports it.
    if (!multiTouchEnabled_ && frame_.touches.size() > 1) frame_.touches.resize(1);
    down_.fill(false);
    up_.fill(false);
    for (KeyCode key : frame_.keysPressed) {
        down_[Index(key)] = true;
        held_[Index(key)] = true;
    }
    // Releases are applied after presses, so a key tapped within one frame reads as down and up
    // together and ends not held.
    for (KeyCode key : frame_.keysReleased) {
        up_[Index(key)] = true;
        held_[Index(key)] = false;
    }
}

// A button outside 0 to 2 reads as false instead of indexing past the array.
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && frame_.mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && frame_.mousePressedThisFrame[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && frame_.mouseReleasedThisFrame[button];
}

Input& Input::Current() { return Engine::Current().input(); }

}  // namespace engine
