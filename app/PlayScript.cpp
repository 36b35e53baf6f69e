/*
 * Reads a play script into steps sorted by time and plays them into a ScriptedInput frame by
 * frame. Parse checks each line and fails the whole script at the first bad one. Advance then
 * moves due steps from the sorted list into a set of active ones, where each stays for as many
 * frames as its gesture needs. Touches and keys go straight to the input, while screenshots and
 * quit are handed back to the caller.
 */
#include "app/PlayScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "platform/headless/input/ScriptedInput.h"

namespace app {
namespace {

using engine::KeyCode;

// Names are case-sensitive, and "Back" is a second name for Escape. Letters, digits and F-keys are
// reached by offset, so this relies on their KeyCode values being consecutive: "F5" is F1 + 4. A
// lone "F" has been taken as the letter before the F-key test.
std::optional<KeyCode> KeyByName(const std::string& name) {
    static const std::map<std::string, KeyCode> named = {
        {"Escape", KeyCode::Escape}, {"Back", KeyCode::Escape}, {"Space", KeyCode::Space},
        {"Return", KeyCode::Return}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (name.size() >= 2 && name[0] == 'F') {
        auto n = engine::ParseInt(name.substr(1));
        if (n && *n >= 1 && *n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (*n - 1));
    }
    return std::nullopt;
}

// Splits on any run of whitespace, which also drops the carriage return of a Windows line ending.
// File names in a script therefore cannot contain spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::optional<PlayScript> PlayScript::Parse(const std::string& text, std::string* error) {
    PlayScript script;
    int lineNumber = 0;
    for (std::string line : engine::Split(text, '\n')) {
        ++lineNumber;
        // The cut comes before the split into words, so a '#' inside a file name also starts a
        // comment. Lines left empty are skipped but still counted, which keeps error messages in
        // step with the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) -> std::optional<PlayScript> {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        std::vector<float> numbers;
        // The word count must match exactly, so extra words are refused as well as missing ones. A
        // drag asks for 5 numbers from word 2, which makes 7 words with the time and the action.
        auto numbersFrom = [&](size_t first, size_t count) {
            numbers.clear();
            if (w.size() != first + count) return false;
            for (size_t i = first; i < w.size(); ++i) {
                auto v = engine::ParseFloat(w[i]);
                if (!v) return false;
                numbers.push_back(*v);
            }
            return true;
        };
        ScriptStep step;
        step.line = lineNumber;
        auto at = engine::ParseDouble(w[0]);
        if (!at || *at < 0) return fail("a step starts with its time in seconds");
        step.at = *at;
        if (w.size() < 2) return fail("no action");
        const std::string& action = w[1];
        if (action == "tap") {
            if (!numbersFrom(2, 2)) return fail("tap takes x y");
            step.kind = ScriptStep::Kind::Tap;
            step.from = {numbers[0], numbers[1]};
        } else if (action == "drag") {
            if (!numbersFrom(2, 5) || numbers[4] <= 0) return fail("drag takes x1 y1 x2 y2 seconds");
            step.kind = ScriptStep::Kind::Drag;
            step.from = {numbers[0], numbers[1]};
            step.to = {numbers[2], numbers[3]};
            step.seconds = numbers[4];
        } else if (action == "pinch") {
            if (!numbersFrom(2, 4) || numbers[2] <= 0 || numbers[3] <= 0) return fail("pinch takes x y factor seconds");
            step.kind = ScriptStep::Kind::Pinch;
            step.from = {numbers[0], numbers[1]};
            step.factor = numbers[2];
            step.seconds = numbers[3];
        } else if (action == "key") {
            if (w.size() != 3) return fail("key takes one key name");
            auto key = KeyByName(w[2]);
            if (!key) return fail("unknown key '" + w[2] + "'");
            step.kind = ScriptStep::Kind::Key;
            step.key = *key;
        } else if (action == "screenshot") {
            if (w.size() != 3) return fail("screenshot takes a file name");
            step.kind = ScriptStep::Kind::Screenshot;
            step.file = w[2];
        } else if (action == "quit") {
            if (w.size() != 2) return fail("quit takes nothing");
            step.kind = ScriptStep::Kind::Quit;
        } else {
            return fail("unknown action '" + action + "'");
        }
        script.steps_.push_back(step);
    }
    // Lines may stand in any order in the file. The stable sort keeps steps with equal times in
    // file order, and Advance needs the list ascending because it stops at the first step not yet
    // due.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

// `now` should not run backwards between calls: `next_` only grows, so each step starts once. The
// 1e-9 slack lets a step at 0.5 start on the frame meant to end at 0.5 even if rounding leaves
// `now` a hair short.
PlayScript::FrameActions PlayScript::Advance(double now, engine::ScriptedInput& input, int screenHeight) {
    FrameActions actions;
    // Scripts count y down from the top, the engine up from the bottom: with a height of 720, a
    // script's y of 100 becomes 620.
    const auto toEngine = [screenHeight](engine::Vector2 p) {
        return engine::Vector2{p.x, static_cast<float>(screenHeight) - p.y};
    };
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) active_.push_back({steps_[next_++], 0, false});

    for (Active& a : active_) {
        const ScriptStep& s = a.step;
        // Progress from 0 to 1 through the step; steps without a length count as complete at once.
        const double t = s.seconds > 0 ? std::clamp((now - s.at) / s.seconds, 0.0, 1.0) : 1.0;
        switch (s.kind) {
            case ScriptStep::Kind::Tap:
                // Press and release fall in two successive frames, so the game sees the pointer
                // held for one frame in between.
                if (a.framesDone == 0)
                    input.PointerDown(toEngine(s.from));
                else
                    input.PointerUp(), a.released = true;
                break;
            case ScriptStep::Kind::Drag:
                // A drag lasts at least three frames, however short its time: press, one move,
                // then the final move with the release. For "1.0 drag 300 500 900 500 0.6", `now`
                // at 1.3 gives t = 0.5 and the point 600 500.
                if (a.framesDone == 0) {
                    input.PointerDown(toEngine(s.from));
                } else if (t < 1.0 || a.framesDone == 1) {
                    input.PointerMove(toEngine(s.from + (s.to - s.from) * static_cast<float>(t)));
                } else {
                    input.PointerMove(toEngine(s.to));
                    input.PointerUp();
                    a.released = true;
                }
                break;
            case ScriptStep::Kind::Pinch: {
                constexpr float kStartHalf = 100.0f;
                // Each finger starts 100 pixels from the centre. With a factor of 1.5 the distance
                // grows to 125 halfway and 150 at the end.
                const float half = kStartHalf * (1.0f + (s.factor - 1.0f) * static_cast<float>(t));
                const engine::Vector2 c = toEngine(s.from);
                engine::TouchPhase phase = a.framesDone == 0 ? engine::TouchPhase::Began
                                           : t < 1.0         ? engine::TouchPhase::Moved
                                                             : engine::TouchPhase::Ended;
                // The pinch has no use for `to`, so its x holds the previous distance. Going from
                // 100 to 125 gives deltas of -25 for the left finger and +25 for the right. The
                // active step is a copy, so the script's own list stays unchanged.
                const float moved = a.framesDone == 0 ? 0.0f : half - a.step.to.x;
                a.step.to.x = half;  // remembers last frame's spread
                input.QueueTouches({engine::Touch{0, {c.x - half, c.y}, {-moved, 0}, phase},
                                    engine::Touch{1, {c.x + half, c.y}, {moved, 0}, phase}});
                if (phase == engine::TouchPhase::Ended) a.released = true;
                break;
            }
            case ScriptStep::Kind::Key:
                input.PressKey(s.key);
                a.released = true;
                break;
            case ScriptStep::Kind::Screenshot:
                // Only noted here, since the frame these pictures should show has not been stepped
                // or drawn yet.
                actions.screenshots.push_back(s.file);
                a.released = true;
                break;
            case ScriptStep::Kind::Quit:
                actions.quit = true;
                a.released = true;
                break;
        }
        ++a.framesDone;
    }
    // Finished steps leave after the loop, because removing them inside it would upset the
    // iteration.
    std::erase_if(active_, [](const Active& a) { return a.released; });
    return actions;
}

}  // namespace app
