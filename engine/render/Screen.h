#pragma once

namespace engine {

// The size of the screen in pixels, as the input backend reports it for this frame (the window's
// drawable size on the desktop, the scripted size headless). Cameras, canvases and the render
// system all read it here, so conversions and drawing agree on one size.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
