#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = -1;          // -1: until the window closes
    int width = 1280;
    int height = 720;
    std::string screenshot;     // write the screen to this PNG ...
    double screenshotAt = 0;    // ... after this many seconds of play
    std::string script;         // a play script to follow
    int levelMode = -1;         // go straight into a level of this mode (-1: the game's own start)
    int levelLocation = 1;      // ... on this location picture
    bool showHelp = false;
};

// Reads the command line; none (with the reason) for words it does not know.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* UsageText();

}  // namespace app
