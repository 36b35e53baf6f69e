#pragma once

#include <memory>

namespace engine {

class Texture;

// Whoever keeps copies of pictures of its own (the renderer), told of each picture as a scene
// reads it, so that it can copy the picture at once and let its pixels go: a scene's pictures are
// then not all held decoded together until its first frame draws them.
class TextureKeeper {
public:
    virtual ~TextureKeeper() = default;
    virtual void Keep(const std::shared_ptr<Texture>& texture) = 0;

    // None until a renderer installs itself.
    static TextureKeeper* Current();
    static void SetCurrent(TextureKeeper* keeper);
    // To the current keeper, if any; nothing without one (headless runs keep their pixels).
    static void Offer(const std::shared_ptr<Texture>& texture);
};

}  // namespace engine
