#pragma once

#include <cstddef>

#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: headless runs build their frames all the same (so drawing code runs in tests)
// and this keeps the counts of the last one.
class NullRenderer : public Renderer {
public:
    NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void Execute(const DrawList& list) override {
        ++frames_;
        lastCommands_ = list.commands().size();
        lastTriangles_ = list.triangleCount();
    }

    int frames() const { return frames_; }
    size_t lastCommandCount() const { return lastCommands_; }
    size_t lastTriangleCount() const { return lastTriangles_; }

private:
    int width_, height_;
    int frames_ = 0;
    size_t lastCommands_ = 0;
    size_t lastTriangles_ = 0;
};

}  // namespace engine
