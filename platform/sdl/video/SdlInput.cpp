/*
 * Collects SDL events between frames and hands them over as one input frame per Poll. Handle adds
 * presses, releases and scrolling to a pending frame and updates the mouse and finger records.
 * Poll moves that frame out, starts an empty one and fills the touches from a single source: real
 * fingers first, then the mouse with its mirrored partner, then a queued wheel pinch. Positions
 * are converted as events arrive, with the window size and point scale known at that time.
 */
#include "platform/sdl/video/SdlInput.h"

#include <algorithm>

namespace engine {

KeyCode SdlInput::MapKey(SDL_Keycode key) {
    // Letter keycodes are consecutive in SDL, and KeyCode has to be so too: SDLK_c gives A + 2.
    // The digits and F1 to F12 rely on the same.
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
            // Auto-repeat is dropped, so a held key counts as one press.
            if (!e.key.repeat)
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) pending_.keysPressed.push_back(k);
            return true;
        case SDL_KEYUP:
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) pending_.keysReleased.push_back(k);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = MouseToEngine(e.motion.x, e.motion.y);
            pointerInBar_ = !Shown(mouse_);
            pointer_.position = mouse_;
            // The mirrored finger is the pointer reflected through the press point: centre 100 and
            // mouse 130 give 70, so the two are 60 apart.
            if (mirrorActive_) mirror_.position = mirrorCentre_ * 2.0f - mouse_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // Index 0 is the left button and 1 the right; every other button shares index 2.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            mouse_ = MouseToEngine(e.button.x, e.button.y);
            pointerInBar_ = !Shown(mouse_);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) pressInBar_[b] = !Shown(mouse_);
            // A press that began in a bar is swallowed together with its release, wherever that
            // lands. A press that began in the picture gets its release even over a bar, so held_
            // is cleared.
            if (pressInBar_[b]) {
                if (!down) pressInBar_[b] = false;
                return true;
            }
            held_[b] = down;
            (down ? pending_.mousePressedThisFrame : pending_.mouseReleasedThisFrame)[b] = true;
            if (b != 0) return true;
            if (down) {
                pointer_ = Finger{mouse_, mouse_, true, false};
                pointerActive_ = true;
                // Ctrl is read only at the press; letting go of it during the drag keeps the
                // second finger down.
                if (SDL_GetModState() & KMOD_CTRL) {
                    mirrorActive_ = true;
                    mirrorCentre_ = mouse_;
                    mirror_ = Finger{mouse_, mouse_, true, false};
                }
            } else {
                pointer_.position = mouse_;
                // The pointer stays active until Poll has reported its end; clearing it here would
                // lose the lift.
                pointer_.ended = true;
                if (mirrorActive_) mirror_.ended = true;
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (pointerInBar_) return true;
            pending_.scrollDelta += e.wheel.preciseY;
            // Played as a pinch once the one under way is over: notches in between add up.
            wheelNotches_ += e.wheel.preciseY;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                if (!Shown(p)) return true;
                // Slots only grow while fingers are tracked, so the order of the map is the order
                // of the presses.
                const int slot = nextSlot_++;
                fingerSlots_[e.tfinger.fingerId] = slot;
                realFingers_[slot] = Finger{p, p, true, false};
                return true;
            }
            auto it = fingerSlots_.find(e.tfinger.fingerId);
            // An unknown finger came down in a bar; its moves and lift are ignored even inside the
            // picture.
            if (it == fingerSlots_.end()) return true;
            Finger& f = realFingers_[it->second];
            f.position = p;
            if (e.type == SDL_FINGERUP) {
                f.ended = true;
                // The SDL id is given up at once, as a new press may use it again, while the
                // finger itself stays until Poll has reported its end.
                fingerSlots_.erase(it);
            }
            return true;
        }
        default: return false;
    }
}

void SdlInput::PushFinger(std::vector<Touch>& out, int id, Finger& f) {
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    // A new finger has no delta even if it moved since its press. Later the delta spans one Poll:
    // from x 10 to x 14 it is 4, and the phase is Moved.
    t.deltaPosition = f.began ? Vector2{} : f.position - f.last;
    if (f.began)
        t.phase = TouchPhase::Began;
    else if (f.ended)
        t.phase = TouchPhase::Ended;
    else
        t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    out.push_back(t);
    f.last = f.position;
    // A press and release in one frame reports the press now and the release next frame.
    if (f.began && f.ended) {
        f.began = false;
        return;
    }
    f.began = false;
}

void SdlInput::Poll(InputFrame& frame) {
    frame = std::move(pending_);
    pending_ = InputFrame{};
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    frame.dpi = dpi_;
    frame.mousePosition = mouse_;
    for (int b = 0; b < 3; ++b) frame.mouseHeld[b] = held_[b];

    if (!realFingers_.empty()) {
        // A real touch screen speaks for itself; finger ids are renumbered from 0 in press order.
        int id = 0;
        for (auto it = realFingers_.begin(); it != realFingers_.end();) {
            // Read before PushFinger, which clears began. A finger that came down and lifted since
            // the last Poll must stay one more frame to report its end.
            const bool ending = it->second.ended && !it->second.began;
            // Ids follow the place in the list: once the first of three fingers has gone, the
            // other two become 0 and 1.
            PushFinger(frame.touches, id++, it->second);
            it = ending ? realFingers_.erase(it) : std::next(it);
        }
        if (realFingers_.empty()) nextSlot_ = 0;
        // Queued pinch frames wait while real fingers are down, and likewise while the mouse acts
        // as one.
        return;
    }
    if (pointerActive_) {
        const bool ending = pointer_.ended && !pointer_.began;
        PushFinger(frame.touches, 0, pointer_);
        if (mirrorActive_) {
            const bool mirrorEnding = mirror_.ended && !mirror_.began;
            PushFinger(frame.touches, 1, mirror_);
            if (mirrorEnding) mirrorActive_ = false;
        }
        if (ending) pointerActive_ = false;
        return;
    }
    // Notches that arrive during a pinch merge into the next one: three play as one pinch of 3,
    // while eight are cut to 5 and the rest is dropped.
    if (scriptedTouches_.empty() && wheelNotches_ != 0) {
        QueueWheelPinch(std::clamp(wheelNotches_, -kWheelPinchMaxNotches, kWheelPinchMaxNotches));
        wheelNotches_ = 0;
    }
    if (!scriptedTouches_.empty()) {
        frame.touches = std::move(scriptedTouches_.front());
        scriptedTouches_.pop_front();
    }
}

void SdlInput::QueueWheelPinch(float notches) {
    // Two fingers around the pointer come down, spread (wheel up, zoom in) or close by the
    // notches in one step, and lift the second finger first: a lift of the second finger ends a
    // pinch without the coast that a flick of the first would give, so each notch zooms by the
    // same amount whatever the frame rate of the fingers before.
    // Both fingers also slide down together, which leaves their distance alone but carries each
    // press well past the click threshold: a notch over a button never presses it.
    const float half = kWheelPinchStart / 2;
    // One notch up moves each finger from 100 to 115 pixels off the centre, so their distance
    // grows from 200 to 230. Five notches down leave 25, so at the cap the fingers do not cross.
    const float spread = half + kWheelPinchStep * notches;
    const Vector2 c = mouse_;
    auto finger = [&](int id, float d, float slide, Vector2 moved, TouchPhase phase) {
        return Touch{id, {c.x + (id == 0 ? -d : d), c.y - slide}, moved, phase};
    };
    // The deltas have to agree with the positions: for one notch up, finger 0 moves by -15 and
    // finger 1 by 15, and both by -40 in y, which is downward here.
    const float m = spread - half, s = kWheelPinchSlide;
    scriptedTouches_.push_back({finger(0, half, 0, {}, TouchPhase::Began), finger(1, half, 0, {}, TouchPhase::Began)});
    scriptedTouches_.push_back(
        {finger(0, spread, s, {-m, -s}, TouchPhase::Moved), finger(1, spread, s, {m, -s}, TouchPhase::Moved)});
    scriptedTouches_.push_back(
        {finger(0, spread, s, {}, TouchPhase::Stationary), finger(1, spread, s, {}, TouchPhase::Ended)});
    scriptedTouches_.push_back({finger(0, spread, s, {}, TouchPhase::Ended)});
}

}  // namespace engine
