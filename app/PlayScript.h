#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {
class ScriptedInput;
}

namespace app {

// A timed list of what a player does, so that a play can be reproduced exactly and looked at.
// One step a line, "<seconds> <action> <arguments>"; '#' starts a comment. Positions are window
// pixels from the top left, like the screenshots they are read off. A window narrower than 4:3
// shows the game between bars: positions are then the game's area's, from its top left (a
// screenshot's row less the top bar's height).
//
//   0.5  tap 960 540
//   1.0  drag 300 500 900 500 0.6        from, to, seconds
//   2.0  pinch 960 540 1.5 0.5           centre, spread factor (over 1 zooms in), seconds
//   3.0  key Escape                      Escape, Space, Return, F1..F12, A..Z, 0..9
//   4.0  screenshot shots/menu.png
//   6.0  quit
struct ScriptStep {
    enum class Kind { Tap, Drag, Pinch, Key, Screenshot, Quit };
    double at = 0;
    Kind kind = Kind::Tap;
    engine::Vector2 from, to;   // tap and drag positions; pinch centre in `from`
    double seconds = 0;         // drag and pinch length
    float factor = 1;           // pinch spread
    engine::KeyCode key = engine::KeyCode::None;
    std::string file;           // screenshot
    int line = 0;
};

class PlayScript {
public:
    // None, with the line and the reason, when the text is not a script.
    static std::optional<PlayScript> Parse(const std::string& text, std::string* error);
    static std::optional<PlayScript> Load(const std::string& path, std::string* error);

    const std::vector<ScriptStep>& steps() const { return steps_; }

    // Feeds the input of the frame that ends at `now` (seconds since the start) and returns the
    // screenshots due and whether the script asks to quit. Call once a frame, before the step.
    struct FrameActions {
        std::vector<std::string> screenshots;
        bool quit = false;
    };
    FrameActions Advance(double now, engine::ScriptedInput& input, int screenHeight);
    bool finished() const { return next_ >= steps_.size() && active_.empty(); }

private:
    struct Active {
        ScriptStep step;
        int framesDone = 0;
        bool released = false;
    };
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    std::vector<Active> active_;
};

}  // namespace app
