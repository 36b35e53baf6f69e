/*
 * Fits root canvases to the screen or to a camera's viewport, converts points between spaces, and
 * lists what to draw in which order. UpdateLayout computes the scale and keeps it in the root's
 * scaleFactor_, which nested canvases climb to the root to read. The conversions combine that
 * stored scale with a pixel rectangle computed afresh on each call, so they match a changed screen
 * only once UpdateLayout has run. For drawing, DrawingOrder picks the layers and CollectGraphics
 * walks the objects of one layer.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/ActiveComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// The search begins at the parent object, so a canvas is not returned as its own ancestor; null
// marks a root.
Canvas* CanvasAbove(const Canvas* canvas) {
    GameObject* p = canvas->gameObject()->parent();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

// A canvas switched off hides everything below it, nested canvases included.
bool ShownThroughAncestors(const Canvas* canvas) {
    for (const Canvas* c = canvas; c; c = CanvasAbove(c))
        if (!c->isActiveAndEnabled()) return false;
    return true;
}

void Collect(GameObject* object, const GameObject* top, std::vector<Graphic*>& out) {
    if (!object->activeInHierarchy()) return;
    // One look at each component (every frame, for every object on a canvas).
    const size_t before = out.size();
    // The starting object counts as already checked: its own Canvas must not end the walk, even
    // when it overrides sorting.
    bool canvasSeen = object == top;
    for (const auto& component : object->components()) {
        Component* c = component.get();
        if (c == object->transform()) continue;
        if (!canvasSeen) {
            if (auto* nested = dynamic_cast<Canvas*>(c)) {
                canvasSeen = true;
                // A disabled or separately sorted canvas takes its whole subtree out of this
                // layer. Graphics listed before it on the same object are already in the output,
                // so they are cut off again.
                if (!nested->enabled() || nested->overrideSorting()) {
                    out.resize(before);
                    return;
                }
                continue;
            }
        }
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->enabled()) out.push_back(g);
    }
    for (int i = 0; i < object->childCount(); ++i) Collect(object->GetChild(i), top, out);
}

}  // namespace

// Before the component is attached there is no object to lay out, so the value is only stored and
// OnEnable applies it later. The other layout setters do the same.
void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    if (gameObject()) UpdateLayout();
}

Camera* Canvas::worldCamera() const { return worldCamera_.get(); }

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    if (gameObject()) UpdateLayout();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    if (gameObject()) UpdateLayout();
}

void Canvas::SetReferenceResolution(Vector2 size) {
    referenceResolution_ = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
    if (gameObject()) UpdateLayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = math::Clamp01(match);
    if (gameObject()) UpdateLayout();
}

bool Canvas::isRootCanvas() const { return CanvasAbove(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* above = CanvasAbove(c)) c = above;
    return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        Canvas* above = CanvasAbove(c);
        if (!above) break;
        c = above;
    }
    return c;
}

// The root's mode and camera decide for the whole tree. A camera that is set but switched off
// gives way to the main camera; without one, the null result makes callers treat the canvas as an
// overlay.
Camera* Canvas::EffectiveCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = root->worldCamera_.get();
    if (camera && camera->isActiveAndEnabled()) return camera;
    return Camera::main();
}

Rect Canvas::TargetPixelRect(const Camera* camera) const {
    if (camera) return camera->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

Vector2 Canvas::size() const {
    const Canvas* root = rootCanvas();
    const Rect px = root->pixelRect();
    const float s = root->scaleFactor_;
    return {px.width / s, px.height / s};
}

Rect Canvas::pixelRect() const {
    const Canvas* root = rootCanvas();
    return root->TargetPixelRect(root->EffectiveCamera());
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Takes the offset from the centre of the pixel rectangle, then divides by the scale. On a 1280 x
// 720 overlay at scale 2/3, screen point (960, 360) is 320 pixels right of centre and gives (480,
// 0).
Vector2 Canvas::ScreenToCanvasPosition(Vector2 screen) const {
    const Canvas* root = rootCanvas();
    const Rect px = root->pixelRect();
    const float s = root->scaleFactor_;
    return {(screen.x - (px.x + px.width * 0.5f)) / s, (screen.y - (px.y + px.height * 0.5f)) / s};
}

Vector2 Canvas::ViewportToCanvasPosition(Vector2 viewport) const {
    const Vector2 sz = size();
    return {(viewport.x - 0.5f) * sz.x, (viewport.y - 0.5f) * sz.y};
}

Vector2 Canvas::CanvasPositionToScreen(Vector2 p) const {
    const Canvas* root = rootCanvas();
    const Rect px = root->pixelRect();
    const float s = root->scaleFactor_;
    return {px.x + px.width * 0.5f + p.x * s, px.y + px.height * 0.5f + p.y * s};
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
    const Canvas* root = rootCanvas();
    // planeDistance_ is passed as the depth, so the point lies on the plane where UpdateLayout
    // puts the canvas.
    if (Camera* camera = root->EffectiveCamera()) return camera->ScreenToWorldPoint({screen.x, screen.y, root->planeDistance_});
    return {screen.x, screen.y, root->transform()->position().z};
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (Camera* camera = rootCanvas()->EffectiveCamera()) return camera->WorldToScreenPoint(world).xy();
    return world.xy();
}

void Canvas::OnEnable() { UpdateLayout(); }

void Canvas::LateUpdate() { UpdateLayout(); }

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* camera = EffectiveCamera();
    const Rect px = TargetPixelRect(camera);
    // An empty viewport counts as one pixel, which keeps the logarithms below finite.
    const float w = std::max(1.0f, px.width), h = std::max(1.0f, px.height);
    // Blending logarithms gives a weighted geometric mean of the two ratios. For 2560 x 1080
    // against 1920 x 1080 at match 0.5, ratios 1.333 and 1 give about 1.155, so the canvas becomes
    // about 2217 x 935 units.
    const float logW = std::log2(w / referenceResolution_.x), logH = std::log2(h / referenceResolution_.y);
    scaleFactor_ = std::exp2(logW + (logH - logW) * match_);

    // The rectangle first, so the elements see the final size when they are placed.
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    const Vector2 canvasSize{w / scaleFactor_, h / scaleFactor_};
    // Both anchors are brought to one point because sizeDelta below receives the full canvas size,
    // with nothing to be added from a stretched anchor span.
    if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    if (rt->sizeDelta() != canvasSize) rt->SetSizeDelta(canvasSize);

    Vector3 world;
    float unitsPerCanvasUnit = scaleFactor_;
    if (camera) {
        const Vector3 c = camera->transform()->position();
        world = {c.x, c.y, c.z + planeDistance_};
        // Goes from canvas units to pixels to world units. With a view 10 world units high on 720
        // pixels and scale 2/3, one canvas unit is about 0.00926 world units, and 1080 of them
        // span the view.
        unitsPerCanvasUnit = scaleFactor_ * camera->worldUnitsPerPixel();
    } else {
        world = {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0};
    }
    if (rt->rotation() != 0) rt->SetRotation(0);
    const Vector3 scale{unitsPerCanvasUnit, unitsPerCanvasUnit, 1};
    Transform* parentTransform = rt->parent();
    const Vector3 parentScale = parentTransform ? parentTransform->lossyScale() : Vector3::One();
    // The wanted scale is in world terms, so the parent's is divided out: 0.5 under a parent
    // scaled by 2 needs a local 0.25. A parent scale of zero leaves the value undivided.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    const Vector3 local{div(scale.x, parentScale.x), div(scale.y, parentScale.y), 1};
    // Values are compared before writing, here and above, because this runs every frame and a
    // setter would push an unchanged value down the tree again.
    if (rt->localScale() != local) rt->SetLocalScale(local);
    if (rt->position() != world) rt->SetPosition(world);
}

void Canvas::UpdateAllCanvases() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // Every setter already pushes its change down the tree; the whole pass is for what no
    // setter saw: elements just made, and elements moved under a new parent.
    // Kept by engine: a test may run two side by side.
    static std::unordered_map<const Engine*, uint64_t> laidOut;
    auto [at, fresh] = laidOut.try_emplace(engine, 0);
    const bool relayout = fresh || at->second != HierarchyChanges();
    for (Canvas* c : ActiveComponents<Canvas>(*engine)) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->UpdateLayout();
        if (RectTransform* rt = c->rectTransform(); rt && relayout) rt->Relayout();
    }
    // Read after the loop, so changes counted during this pass do not cause another full relayout
    // next time.
    at->second = HierarchyChanges();
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(gameObject(), gameObject(), out); }

std::vector<Canvas*> Canvas::DrawingOrder() {
    std::vector<Canvas*> layers;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return layers;
    for (Canvas* c : ActiveComponents<Canvas>(*engine)) {
        // An overriding canvas is collected from its own object, so ancestors that are switched
        // off must be checked here.
        if (!c->isActiveAndEnabled() || !ShownThroughAncestors(c)) continue;
        if (c->isRootCanvas() || c->overrideSorting()) layers.push_back(c);
    }
    // Camera canvases draw with their cameras, in the cameras' drawing order; overlays after
    // every camera. Hierarchy order breaks ties, hence the stable sort.
    const std::vector<Camera*> cameras = Camera::DrawingOrder();
    // The key is the camera's place in the drawing order: with two cameras the keys are 0 and 1,
    // and overlays get 2. Sorting order only decides between canvases with equal keys.
    auto group = [&cameras](const Canvas* c) {
        const Camera* camera = c->EffectiveCamera();
        if (!camera) return static_cast<long>(cameras.size());
        return static_cast<long>(std::find(cameras.begin(), cameras.end(), camera) - cameras.begin());
    };
    std::vector<std::pair<long, Canvas*>> keyed;
    for (Canvas* c : layers) keyed.emplace_back(group(c), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->sortingOrder() < b.second->sortingOrder();
    });
    for (size_t i = 0; i < keyed.size(); ++i) layers[i] = keyed[i].second;
    return layers;
}

}  // namespace engine
