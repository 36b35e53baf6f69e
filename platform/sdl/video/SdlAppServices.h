#pragma once

#include <string>
#include <vector>

namespace engine {

// SDL's share of the app services, handed to the desktop's app services as seams: opening a
// link (SDL_OpenURL runs the desktop's handler as a program, never through a shell), the user's
// preferred locales and the screen saver.
class SdlAppServices {
public:
    static bool OpenUrl(const std::string& url);
    // Most preferred first, as "sr_RS" or "en"; empty when SDL cannot tell.
    static std::vector<std::string> PreferredLocales();
    // Keeps the screen from dimming or locking (needs the video subsystem).
    static void KeepScreenAwake(bool on);
};

}  // namespace engine
