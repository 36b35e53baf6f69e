#pragma once

#include <string>

namespace desktop {

// Opens a link with the desktop's default handler by running xdg-open directly, never through a
// shell: the link is one argument of the program, so nothing in it is interpreted. Only links
// that passed the allow-list reach here; they start with a scheme, so none can pass for an
// option of xdg-open.
class XdgOpener {
public:
    // False when xdg-open could not be started. It runs detached: the game does not wait for the
    // browser.
    static bool Open(const std::string& url);
};

}  // namespace desktop
