#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

// A corner of a triangle as the backend draws it: target pixels with the origin at the top
// left (y down), straight-alpha colour that multiplies the texture, and texture coordinates
// 0..1 from the texture's top-left corner.
struct Vertex {
    float x = 0, y = 0;
    Color32 color{255, 255, 255, 255};
    float u = 0, v = 0;
};

enum class BlendMode { Alpha, Additive, None };

// An integer rectangle in target pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Texture coordinates of a quad's edges, origin top left; u0 > u1 or v0 > v1 mirror.
struct UvBox {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One frame's drawing, in order: render-target switches, fills, clip rectangles and batches of
// textured, coloured triangles. The render system writes it; a backend replays it. Consecutive
// triangles with the same texture, blend and clip are merged into one batch, so a backend
// issues one call per batch.
class DrawList {
public:
    enum class Kind { SetTarget, Fill, SetClip, Triangles };

    struct Command {
        Kind kind = Kind::Triangles;
        std::shared_ptr<RenderTexture> target;  // SetTarget: none for the screen
        std::shared_ptr<Texture> texture;       // Triangles: none draws the vertex colours alone
        BlendMode blend = BlendMode::Alpha;
        PixelRect rect;                         // Fill area, or the clip (SetClip)
        bool clip = false;                      // SetClip: false lifts the clip
        Color32 color;                          // Fill colour, written as it is (no blending)
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        // The batch is one axis-aligned quad of one colour: backends may copy a rectangle
        // instead of drawing triangles. Its corners are vertices [firstVertex, +4): top left,
        // top right, bottom right, bottom left.
        bool quad = false;
        uint32_t firstVertex = 0;
    };

    void Reset();

    void SetTarget(std::shared_ptr<RenderTexture> target);
    void Fill(PixelRect area, Color32 color);
    void SetClip(const PixelRect* clip);

    // A quad from four corners (top left, top right, bottom right, bottom left as seen on the
    // texture), one colour. Axis-aligned quads are marked so backends can take the fast path.
    void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners, UvBox uv,
                 Color32 color, BlendMode blend = BlendMode::Alpha);
    // The same, with texture coordinates allowed past 0..1: the texture repeats, which the
    // quad gets by being cut at every texture edge it crosses.
    void AddRepeatingQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners, UvBox uv,
                          Color32 color, BlendMode blend = BlendMode::Alpha);
    // Any triangles; indices refer to `vertices`.
    void AddTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& vertices,
                      const std::vector<uint32_t>& indices, BlendMode blend = BlendMode::Alpha);

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    const std::shared_ptr<RenderTexture>& currentTarget() const { return target_; }

private:
    Command& BatchFor(const std::shared_ptr<Texture>& texture, BlendMode blend, bool quad);

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
