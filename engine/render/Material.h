#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A renderer's own drawing settings: textures by property name with an offset and a tiling
// scale each. "_MainTex" is the renderer's own picture, scrolled by its offset; any other named
// texture (a picture's water "_BumpMap") is laid over the picture inside its outline, repeating,
// scrolled by its own offset and tinted by its layer colour.
class Material {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Color GetLayerColor(std::string_view name) const;
    void SetLayerColor(std::string_view name, Color color);

    struct Layer {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
        Color color{1, 1, 1, 0.5f};
    };
    // Named layers other than the main texture, in name order, for the renderer.
    const std::map<std::string, Layer, std::less<>>& layers() const { return layers_; }

private:
    Layer& Slot(std::string_view name);
    const Layer* Find(std::string_view name) const;
    std::map<std::string, Layer, std::less<>> layers_;
};

}  // namespace engine
