#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // fill the viewport with the background colour first
    DepthOnly,   // draw over what earlier cameras left
    Nothing,
};

// An orthographic camera looking along +z from its position (scene objects at z = 0, cameras
// at z = -10 by convention). Cameras do not rotate or scale the view: a 2D picture game never
// needs it, and conversions stay exact.
//
// Spaces: screen points are pixels with the origin at the bottom left of the screen (or of the
// target texture); viewport points are 0..1 over this camera's viewport rectangle; a point's z
// in screen and viewport space is its distance in front of the camera along the view axis.
class Camera : public Component {
public:
    ~Camera() override;

    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size > 1e-4f ? size : 1e-4f; }
    // Part of the screen (or target texture) drawn into, as fractions: (0, 0, 0.5, 1) is the
    // left half. Clamped to the unit square when used.
    Rect rect() const { return rect_; }
    void SetRect(Rect viewport) { rect_ = viewport; }
    // Lower depths draw first.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit n admits objects on layer n.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    // Draws into this texture instead of the screen; none for the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

    // Size of what the camera draws into: the target texture or the screen.
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels, origin bottom left.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // Width over height of the viewport.
    float aspect() const;
    // The world rectangle the camera shows.
    Rect worldRect() const;
    // World units per target pixel.
    float worldUnitsPerPixel() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // screen.z is the distance in front of the camera: the result's z is the camera's z plus it.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", in the order cameras
    // were enabled; none when there is no such camera.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // The order cameras draw in: cameras that draw into textures first, so the cameras showing
    // those textures see this frame's picture; each group by ascending depth, ties in enable
    // order.
    static std::vector<Camera*> DrawingOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect ClampedRect() const;

    float orthographicSize_ = 5;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
