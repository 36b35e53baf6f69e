/*
 * Turns a test's calls into the input of one frame per Poll. Key events and explicit touches wait
 * in a queue whose front entry is the next frame, and Poll takes one entry off each time. The
 * pointer is not queued: its calls change shared state at once, so several made before one Poll
 * merge into a single frame.
 */
#include "platform/headless/input/ScriptedInput.h"

namespace engine {

// Adds empty entries until index `ahead` exists: on an empty queue, Next(1) creates two. Existing
// entries are kept, so several calls for one frame add up.
ScriptedInput::Pending& ScriptedInput::Next(size_t ahead) {
    while (queue_.size() <= ahead) queue_.emplace_back();
    return queue_[ahead];
}

void ScriptedInput::PressKey(KeyCode key) {
    Next(0).down.push_back(key);
    Next(1).up.push_back(key);
}
void ScriptedInput::KeyDown(KeyCode key) { Next(0).down.push_back(key); }
void ScriptedInput::KeyUp(KeyCode key) { Next(0).up.push_back(key); }

void ScriptedInput::PointerDown(Vector2 position) {
    pointer_ = position;
    pointerHeld_ = true;
    pointerPressedPending_ = true;
}
void ScriptedInput::PointerMove(Vector2 position) { pointer_ = position; }
void ScriptedInput::PointerUp() {
    pointerHeld_ = false;
    pointerReleasedPending_ = true;
}

void ScriptedInput::QueueTouches(std::vector<Touch> touches) {
    Pending& p = Next(0);
    // Set even for an empty list, so queueing no touches also keeps the pointer from appearing as
    // a finger in that frame.
    p.touchesSet = true;
    p.touches = std::move(touches);
}

void ScriptedInput::Poll(InputFrame& frame) {
    Pending p;
    if (!queue_.empty()) {
        p = std::move(queue_.front());
        queue_.pop_front();
    }
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    frame.dpi = dpi_;
    frame.keysPressed = std::move(p.down);
    frame.keysReleased = std::move(p.up);
    frame.mousePosition = pointer_;
    frame.mouseHeld[0] = pointerHeld_;
    frame.mousePressedThisFrame[0] = pointerPressedPending_;
    frame.mouseReleasedThisFrame[0] = pointerReleasedPending_;
    if (p.touchesSet) {
        frame.touches = std::move(p.touches);
    } else if (pointerPressedPending_ || pointerHeld_ || pointerReleasedPending_) {
        // The pointer doubles as finger 0 so that touch-reading code sees it too.
        Touch t;
        t.fingerId = 0;
        t.position = pointer_;
        // A fresh press has no movement, wherever the pointer was before. Later, moving from (10,
        // 10) to (13, 10) between Polls gives (3, 0).
        t.deltaPosition = pointerPressedPending_ ? Vector2{} : pointer_ - lastPointer_;
        if (pointerPressedPending_)
            t.phase = TouchPhase::Began;
        else if (!pointerHeld_)
            t.phase = TouchPhase::Ended;
        else
            t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
        frame.touches.push_back(t);
    }
    lastPointer_ = pointer_;
    pointerWasHeld_ = pointerHeld_;
    pointerPressedPending_ = false;
    pointerReleasedPending_ = false;
}

}  // namespace engine
