/*
 * Turns cameras, scene renderers and canvases into one ordered draw list per frame and hands it to
 * the renderer. BuildFrame sorts the scene renderers once; each camera then draws those it sees,
 * followed by its own canvases, and canvases without a camera go over the finished screen at the
 * end. The order of the commands decides what covers what. Clip changes pass through SetClip,
 * which remembers the last one, and DrawCanvas narrows the clip by the masks above each graphic.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/ActiveComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Screen rectangle (origin bottom left) to output pixels (origin top left), whole pixels.
PixelRect ToPixels(const Rect& r, float screenHeight, float kx, float ky) {
    // Edges are rounded first and the width is taken between them, so abutting rectangles neither
    // overlap nor leave a gap: 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21.
    const int x0 = static_cast<int>(std::lround(r.x * kx));
    const int x1 = static_cast<int>(std::lround((r.x + r.width) * kx));
    // The upper side becomes the smaller y: on a screen 100 high at scale 1, y from 10 to 30 turns
    // into 70 to 90.
    const int y0 = static_cast<int>(std::lround((screenHeight - (r.y + r.height)) * ky));
    const int y1 = static_cast<int>(std::lround((screenHeight - r.y) * ky));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not meet give a width or height of 0, never a negative one; DrawCanvas relies
// on that to skip hidden graphics.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void RenderSystem::SetClip(DrawList& out, const std::optional<PixelRect>& clip) {
    // Having no clip is a state of its own, so clipKnown_ is needed to tell it from a state not
    // yet set. It is cleared for a new frame and when a camera switches the target.
    if (clipKnown_ && clip == currentClip_) return;
    out.SetClip(clip ? &*clip : nullptr);
    currentClip_ = clip;
    clipKnown_ = true;
}

void RenderSystem::Render(Engine& engine, Renderer& renderer) {
    BuildFrame(engine, renderer.outputWidth(), renderer.outputHeight(), frame_);
    renderer.Execute(frame_);
}

void RenderSystem::BuildFrame(Engine& engine, int outputWidth, int outputHeight, DrawList& out) {
    out.Reset();
    stats_ = {};
    clipKnown_ = false;
    textCache_.BeginFrame();
    // Must come before the code below reads the canvases' scale, camera and corners, so that the
    // frame uses this update's values.
    Canvas::UpdateAllCanvases();

    Target screen;
    screen.screenWidth = static_cast<float>(Screen::width());
    screen.screenHeight = static_cast<float>(Screen::height());
    // Screen pixels to output pixels: an output 1920 wide for a screen of 1280 gives 1.5.
    screen.kx = static_cast<float>(outputWidth) / screen.screenWidth;
    screen.ky = static_cast<float>(outputHeight) / screen.screenHeight;

    // Every scene renderer once, in hierarchy order, then sorted; cameras filter the list.
    std::vector<Sorted> renderers;
    size_t index = 0;
    for (SceneRenderer* r : ActiveComponents<SceneRenderer>(engine)) {
        if (!r->isActiveAndEnabled() || r->pendingDestroy()) continue;
        renderers.push_back({r, r->sortingLayerID(), r->sortingOrder(), r->transform()->position().z, index++});
    }
    // Lower layers and orders are drawn first, then larger z before smaller. The index settles
    // ties, so equal renderers keep their hierarchy order from frame to frame.
    std::stable_sort(renderers.begin(), renderers.end(), [](const Sorted& a, const Sorted& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });

    const std::vector<Canvas*> layers = Canvas::DrawingOrder();
    stats_.canvases = static_cast<int>(layers.size());

    // A frame starts black, so areas no camera covers never show the previous frame.
    out.Fill({0, 0, outputWidth, outputHeight}, {0, 0, 0, 255});
    for (Camera* camera : Camera::DrawingOrder()) {
        canvasScratch_.clear();
        for (Canvas* c : layers)
            if (c->EffectiveCamera() == camera) canvasScratch_.push_back(c);
        DrawCamera(*camera, renderers, canvasScratch_, out, screen);
    }

    // The last camera may have left a render texture as the target, but overlay canvases belong on
    // the screen.
    if (out.currentTarget()) out.SetTarget(nullptr);
    SetClip(out, std::nullopt);
    // Takes screen pixels with y up to output pixels with y down: y 0 lands on the output's bottom
    // edge.
    const Projection overlay{screen.kx, 0, -screen.ky, screen.screenHeight * screen.ky};
    for (Canvas* c : layers) {
        if (c->EffectiveCamera()) continue;
        DrawCanvas(*c, overlay, std::nullopt, c->scaleFactor() * screen.kx, screen, out);
    }
    SetClip(out, std::nullopt);

    for (const auto& cmd : out.commands()) stats_.batches += cmd.kind == DrawList::Kind::Triangles;
    stats_.triangles = out.triangleCount();
}

void RenderSystem::DrawCamera(Camera& camera, const std::vector<Sorted>& renderers, const std::vector<Canvas*>& canvases,
                              DrawList& out, const Target& screen) {
    ++stats_.cameras;
    const auto& texture = camera.targetTexture();
    // Cameras in a row with the same target need no switch. After one, the clip counts as unknown,
    // so the next is written out even if it equals the last.
    if (texture != out.currentTarget()) {
        out.SetTarget(texture);
        clipKnown_ = false;
    }
    Target target = screen;
    // A render texture acts as its own screen, one unit per pixel, so the output's scale does not
    // apply.
    if (texture) target = {static_cast<float>(texture->width()), static_cast<float>(texture->height()), 1, 1};

    const Rect pixels = camera.pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    const PixelRect viewport = ToPixels(pixels, target.screenHeight, target.kx, target.ky);
    if (camera.clearFlags() == CameraClearFlags::SolidColor) {
        // The clip is lifted so that an earlier one cannot cut the fill short. Only this camera's
        // viewport is filled, which keeps what other cameras drew around it.
        SetClip(out, std::nullopt);
        out.Fill(viewport, Color32::From(camera.backgroundColor()));
    }
    SetClip(out, viewport);

    // World to output pixels: x and y scale and shift separately (cameras do not rotate).
    const Rect view = camera.worldRect();
    // A view 10 wide starting at x -5, shown 800 pixels wide from pixel 0 at scale 1, gives a
    // scale of 80 and a shift of 400, so world x 0 lands on pixel 400. For y the scale is
    // negative, and the view's lower edge lands on the viewport's bottom.
    const float sxs = pixels.width / view.width, sys = pixels.height / view.height;
    Projection projection;
    projection.sx = sxs * target.kx;
    projection.tx = (pixels.x - view.x * sxs) * target.kx;
    projection.sy = -sys * target.ky;
    projection.ty = (target.screenHeight - pixels.y + view.y * sys) * target.ky;

    DrawContext context{out, projection, view, &textCache_, 1, 1};
    for (const Sorted& s : renderers) {
        if (!camera.SeesLayer(s.renderer->gameObject()->layer())) continue;
        // The layer test comes first, so the culled count holds only renderers this camera could
        // have shown.
        if (!s.renderer->bounds().Overlaps2D(view)) {
            ++stats_.renderersCulled;
            continue;
        }
        s.renderer->Draw(context);
        ++stats_.renderersDrawn;
    }
    // Canvases follow the scene renderers and so cover them. The viewport is their starting clip,
    // which keeps them inside the camera's part of the target.
    for (Canvas* c : canvases) DrawCanvas(*c, projection, viewport, c->scaleFactor() * target.kx, target, out);
    SetClip(out, std::nullopt);
}

void RenderSystem::DrawCanvas(const Canvas& canvas, const Projection& projection, const std::optional<PixelRect>& clip,
                              float pixelScale, const Target& target, DrawList& out) {
    std::vector<Graphic*> graphics;
    canvas.CollectGraphics(graphics);
    DrawContext context{out, projection, {}, &textCache_, pixelScale, 1};
    const GameObject* top = canvas.gameObject();
    // Each object's masks are looked for once: siblings share what lies above them.
    masks_.clear();
    // Climbs to the nearest object already known, or to the canvas's own object, then applies
    // masks on the way back down. Results are kept for this canvas only, since another may start
    // from a different clip.
    std::function<std::optional<PixelRect>(const GameObject*)> clipAt = [&](const GameObject* o) {
        if (auto known = masks_.find(o); known != masks_.end()) return known->second;
        std::optional<PixelRect> c = o == top || !o->parent() ? clip : clipAt(o->parent());
        for (const auto& component : o->components()) {
            if (component.get() == o->transform()) continue;
            auto* mask = dynamic_cast<RectMask*>(component.get());
            if (!mask) continue;
            if (mask->enabled()) {
                const PixelRect r = ToPixels(mask->ScreenRect(), target.screenHeight, target.kx, target.ky);
                // An unset clip means unlimited, so the first mask found becomes the clip by
                // itself; further ones can only shrink it.
                c = c ? Intersect(*c, r) : r;
            }
            break;  // the first mask of an object is its mask
        }
        masks_.emplace(o, c);
        return c;
    };
    for (Graphic* g : graphics) {
        // Rect masks between the graphic and its canvas narrow the clip.
        const std::optional<PixelRect> graphicClip = clipAt(g->gameObject());
        // Graphics clipped to nothing or fully transparent are left out before SetClip, so they
        // add no commands and do not count as drawn.
        if (graphicClip && (graphicClip->width == 0 || graphicClip->height == 0)) continue;
        context.alpha = Graphic::GroupAlpha(*g->gameObject());
        if (context.alpha <= 0) continue;
        SetClip(out, graphicClip);
        g->Draw(context);
        ++stats_.graphicsDrawn;
    }
}

}  // namespace engine
