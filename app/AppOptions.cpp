/*
 * Turns the command-line words into an AppOptions in one pass from left to right. Options that
 * need a value take the next word, and the first word that cannot be used ends the parse with no
 * result and a reason. Defaults stand for whatever is not given, and a repeated option overwrites
 * the earlier one.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {
namespace {

// Zero passes as well. The whole text must be digits that fit an int: "12a", an empty text and an
// overflowing number all fail, and `out` then keeps its old value.
bool ReadPositive(const std::string& text, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: seekscape [--headless] [--frames N] [--size WIDTHxHEIGHT] [--screenshot FILE [--at SECONDS]]\n"
           "                 [--script FILE] [--level MODE[,LOCATION]]\n"
           "  --headless         run without a window (on the simulated clock, 60 frames a second)\n"
           "  --frames N         stop after N frames\n"
           "  --size WxH         window or screen size in pixels (default 1280x720)\n"
           "  --screenshot FILE  write the screen as a PNG after --at seconds (default 0), then stop\n"
           "  --script FILE      follow a play script of timed taps, drags, pinches, keys and screenshots\n"
           "  --level M[,L]      go straight from the first scene into a level of mode M (0-10) on location\n"
           "                     picture L (default 1), to look at a mode without the menus\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. The word is
        // taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                if (error) *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ReadPositive(v, o.frames)) {
                if (error) *error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            // "1280x720" splits at the first x into 1280 and 720. "1280x720x2" fails, because
            // "720x2" leaves characters unread. Zero is refused here since ReadPositive lets it
            // through.
            if (x == std::string::npos || !ReadPositive(v.substr(0, x), o.width) ||
                !ReadPositive(v.substr(x + 1), o.height) || o.width == 0 || o.height == 0) {
                if (error) *error = "--size takes WIDTHxHEIGHT, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            const char* first = v.data();
            auto [end, ec] = std::from_chars(first, first + v.size(), o.screenshotAt);
            if (ec != std::errc() || end != first + v.size() || o.screenshotAt < 0) {
                if (error) *error = "--at takes seconds, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            const size_t comma = v.find(',');
            // "3,2" gives mode 3 on location 2. Without a comma, substr(0, npos) is the whole
            // word, so "3" sets the mode and the location keeps its default of 1.
            const bool read = ReadPositive(v.substr(0, comma), o.levelMode) &&
                              (comma == std::string::npos || ReadPositive(v.substr(comma + 1), o.levelLocation));
            if (!read || o.levelMode > 10 || o.levelLocation < 1) {
                if (error) *error = "--level takes a mode from 0 to 10 and a location from 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad word later in the line still wins over the help
            // text.
            o.showHelp = true;
        } else {
            if (error) *error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
