#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // drawn over every camera, in screen pixels
    ScreenSpaceCamera,   // placed in front of a camera and drawn with it
};

// The root of a UI tree, on an object with a RectTransform. A root canvas maps its reference
// resolution onto the screen (or onto its camera's viewport): the scale blends the width and
// height ratios in log space by matchWidthOrHeight (0 follows the width, 1 the height), and the
// canvas rectangle is the screen size divided by that scale. At 1280 x 720 a 1920 x 1080 canvas
// keeps its size at scale 2/3; on a wider screen it grows wider and a little shorter.
//
// World placement: an overlay canvas lies in screen pixels (world x, y = screen x, y), so an
// element's world position is its screen position. A camera canvas lies planeDistance in front
// of its camera, scaled so its rectangle covers the camera's viewport: element world positions
// are then scene positions and compare directly with scene objects. A camera canvas without a
// camera (none set and no main camera) behaves as an overlay.
//
// A canvas below another is nested: it keeps its rectangle from its own anchors and draws with
// its parent, unless it overrides sorting, then it draws as its own layer at its sorting order.
class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1920, 1080};

    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    // The camera of a camera canvas; none means the main camera.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    // Canvases draw in ascending sorting order; among equals, in hierarchy order.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // Whether pointer hit testing looks at this canvas's own graphics (not those of nested
    // canvases, which have their own switch). The event system reads it.
    bool raycastEnabled() const { return raycastEnabled_; }
    void SetRaycastEnabled(bool on) { raycastEnabled_ = on; }

    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting order places this one: itself when root or overriding, else the
    // nearest such canvas above.
    const Canvas* sortingCanvas() const;
    // The camera that places and draws this canvas's tree; none for an overlay.
    Camera* EffectiveCamera() const;
    // Canvas units to screen pixels.
    float scaleFactor() const;
    // Size of the root canvas rectangle in canvas units.
    Vector2 size() const;
    // The screen pixels the root canvas covers (origin bottom left).
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // Screen pixels and viewport fractions (of the canvas's pixel rectangle) to canvas points
    // measured from the canvas centre: the anchored position an element anchored at the centre
    // of the root canvas needs to sit over that point.
    Vector2 ScreenToCanvasPosition(Vector2 screen) const;
    Vector2 ViewportToCanvasPosition(Vector2 viewport) const;
    Vector2 CanvasPositionToScreen(Vector2 canvasPosition) const;
    // Between screen pixels and world points on the canvas plane.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;

    // Places a root canvas for the current screen and relays out its elements. Runs when the
    // canvas is enabled, after every LateUpdate and before drawing; call it after changing the
    // screen or the camera mid-frame when positions are read at once.
    void UpdateLayout();
    static void UpdateAllCanvases();

    // The graphics this canvas draws itself, in drawing order (hierarchy order), stopping at
    // nested canvases that override sorting. Hidden objects and disabled graphics are skipped.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Every canvas that draws as a layer (root canvases and overriding nested ones), bottom to
    // top: camera canvases with their cameras' depth, overlay canvases above them all.
    static std::vector<Canvas*> DrawingOrder();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    Rect TargetPixelRect(const Camera* camera) const;

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool raycastEnabled_ = true;
    Vector2 referenceResolution_ = kReferenceResolution;
    float match_ = 0.5f;
    float scaleFactor_ = 1;
};

}  // namespace engine
