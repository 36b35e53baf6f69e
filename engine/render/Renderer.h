#pragma once

#include "engine/render/DrawList.h"

namespace engine {

// A backend that replays a frame's draw list onto its output (a window, an off-screen surface,
// nothing at all). The render system builds the list for the output's size.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    virtual void Execute(const DrawList& list) = 0;
};

}  // namespace engine
