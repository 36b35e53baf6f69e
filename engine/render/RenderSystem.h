#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRunCache.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class GameObject;
class SceneRenderer;

// Turns the loaded scenes into a frame. Order:
// 1. every camera in Camera::DrawingOrder (texture cameras first, then by depth): its viewport
//    cleared by its clear flags, then the scene renderers its culling mask admits and its view
//    touches, sorted by sorting layer, sorting order, farther z first, hierarchy order; then the
//    camera canvases that use it, by sorting order;
// 2. the overlay canvases, by sorting order, over everything.
// Canvas graphics draw in hierarchy order, clipped by the rect masks above them and faded by
// Graphic::GroupAlpha.
//
// Screen pixels map onto the output by its size over Screen's size, so a 1280 x 720 scene can
// be drawn to a smaller picture and still fill it.
class RenderSystem {
public:
    struct Stats {
        int cameras = 0;
        int renderersDrawn = 0;
        int renderersCulled = 0;
        int graphicsDrawn = 0;
        int canvases = 0;
        size_t batches = 0;
        size_t triangles = 0;
    };

    // Builds the frame for an output of this size into `out` (reset first).
    void BuildFrame(Engine& engine, int outputWidth, int outputHeight, DrawList& out);
    // Builds the frame for the renderer's output and has it drawn.
    void Render(Engine& engine, Renderer& renderer);

    const Stats& stats() const { return stats_; }
    TextRunCache& textCache() { return textCache_; }
    const DrawList& lastFrame() const { return frame_; }

private:
    struct Sorted {
        SceneRenderer* renderer;
        int layer;
        int order;
        float z;
        size_t index;
    };
    struct Target {
        float screenWidth, screenHeight;  // the space cameras measure in
        float kx, ky;                     // output pixels per screen pixel
    };

    void DrawCamera(Camera& camera, const std::vector<Sorted>& renderers, const std::vector<Canvas*>& canvases,
                    DrawList& out, const Target& screen);
    void DrawCanvas(const Canvas& canvas, const Projection& projection, const std::optional<PixelRect>& clip,
                    float pixelScale, const Target& target, DrawList& out);
    void SetClip(DrawList& out, const std::optional<PixelRect>& clip);

    Stats stats_;
    TextRunCache textCache_;
    DrawList frame_;
    std::optional<PixelRect> currentClip_;
    bool clipKnown_ = false;
    std::vector<Canvas*> canvasScratch_;
    std::unordered_map<const GameObject*, std::optional<PixelRect>> masks_;  // by object, while a canvas draws
};

}  // namespace engine
