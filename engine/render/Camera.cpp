/*
 * Maps points between world, viewport and screen for an orthographic camera, and keeps the list of
 * enabled cameras. World and screen conversions meet in viewport coordinates, where 0 to 1 spans
 * the camera's rectangle on its target. Only the camera's position enters the mapping, not its
 * rotation. Enabling and disabling maintain the list from which main, allCameras and DrawingOrder
 * are answered.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Enabled cameras in enable order. Cameras leave the list in OnDisable and, as a safety net,
// when destroyed.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* camera) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    // Removing first keeps a camera from being listed twice and moves it to the end when it is
    // enabled again.
    Unregister(this);
    Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

int Camera::targetWidth() const { return targetTexture_ ? targetTexture_->width() : Screen::width(); }

int Camera::targetHeight() const { return targetTexture_ ? targetTexture_->height() : Screen::height(); }

// Clamps the edges, not the width: x = -0.25 with width 1 becomes x = 0 with width 0.75. A
// rectangle wholly outside the target ends up with zero size.
Rect Camera::ClampedRect() const {
    const float x0 = math::Clamp01(rect_.x), y0 = math::Clamp01(rect_.y);
    const float x1 = math::Clamp01(rect_.x + rect_.width), y1 = math::Clamp01(rect_.y + rect_.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Camera::pixelRect() const {
    const Rect r = ClampedRect();
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

// An empty rectangle gives 1, which avoids a division by zero.
float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// orthographicSize_ is half the visible height, so size 5 on 1000 pixels gives 0.01.
float Camera::worldUnitsPerPixel() const {
    const float h = pixelHeight();
    return h > 0 ? 2.0f * orthographicSize_ / h : 0.0f;
}

// With size 5 and aspect 2 a camera at the origin sees {-10, -5, 20, 10}.
Rect Camera::worldRect() const {
    const Vector3 c = transform()->position();
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

// The camera's position lands on 0.5, 0.5, and z becomes the offset from the camera.
// ViewportToWorldPoint reverses each step, so the two must change together.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = transform()->position();
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    return {(world.x - c.x) / (2 * halfW) + 0.5f, (world.y - c.y) / (2 * halfH) + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = transform()->position();
    const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
    return {c.x + (viewport.x - 0.5f) * 2 * halfW, c.y + (viewport.y - 0.5f) * 2 * halfH, c.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect p = pixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect p = pixelRect();
    return {p.width > 0 ? (screen.x - p.x) / p.width : 0.0f, p.height > 0 ? (screen.y - p.y) / p.height : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// z is an offset from the camera here: 0 gives a point at the camera's own z.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// With several tagged cameras the one enabled earliest wins.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Camera*> Camera::DrawingOrder() {
    std::vector<Camera*> out = allCameras();
    // Cameras with a target texture come first whatever their depth, so their pictures can be
    // drawn before the screen cameras run. The stable sort keeps enable order for equal depths.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

}  // namespace engine
