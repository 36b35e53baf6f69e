#include "platform/sdl/video/SdlInput.h"

namespace engine {

KeyCode SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        default: return KeyCode::None;
    }
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat)
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) pending_.keysPressed.push_back(k);
            return true;
        case SDL_KEYUP:
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) pending_.keysReleased.push_back(k);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = ToEngine(e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            mouse_ = ToEngine(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            held_[b] = down;
            if (down)
                pending_.mousePressedThisFrame[b] = true;
            else
                pending_.mouseReleasedThisFrame[b] = true;
            if (b == 0) {
                if (down) {
                    fingerDown_ = true;
                    fingerBegan_ = true;
                } else {
                    fingerDown_ = false;
                    fingerEnded_ = true;
                }
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            pending_.scrollDelta += e.wheel.preciseY;
            return true;
        default: return false;
    }
}

void SdlInput::Poll(InputFrame& frame) {
    frame = std::move(pending_);
    pending_ = InputFrame{};
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    frame.dpi = dpi_;
    frame.mousePosition = mouse_;
    for (int b = 0; b < 3; ++b) frame.mouseHeld[b] = held_[b];
    if (fingerBegan_ || fingerDown_ || fingerEnded_) {
        Touch t;
        t.fingerId = 0;
        t.position = mouse_;
        t.deltaPosition = fingerBegan_ ? Vector2{} : mouse_ - lastMouse_;
        if (fingerBegan_)
            t.phase = TouchPhase::Began;
        else if (!fingerDown_)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        frame.touches.push_back(t);
        // A press and release inside one frame still reports the press; the release follows.
        if (fingerBegan_ && !fingerDown_ && fingerEnded_) {
            fingerEnded_ = true;
            fingerBegan_ = false;
            lastMouse_ = mouse_;
            return;
        }
    }
    fingerBegan_ = false;
    fingerEnded_ = false;
    lastMouse_ = mouse_;
}

}  // namespace engine
