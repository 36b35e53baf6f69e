#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A texture a camera draws into and raw images show. The render system draws the cameras that
// target one before the cameras that show it, so a frame shows this frame's picture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height, false) {}
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width < 1 ? 1 : width, height < 1 ? 1 : height);
    }
    bool isRenderTarget() const override { return true; }
};

}  // namespace engine
