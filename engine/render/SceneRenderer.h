#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

// The base of what cameras draw in the scene (sprite renderers, particle systems): sorting
// layer and order, a material of its own, world bounds. Cameras draw the renderers their
// culling mask admits by the object's layer, sorted by sorting layer, then sorting order, then
// farther (larger z) first, then hierarchy order.
class SceneRenderer : public Component {
public:
    int sortingLayerID() const { return sortingLayer_; }
    void SetSortingLayerID(int value) { sortingLayer_ = value; }
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // This renderer's own material, made on first use.
    Material& material();
    const Material* existingMaterial() const { return material_.get(); }

    virtual Bounds bounds() const = 0;
    // Puts the renderer into the frame.
    virtual void Draw(DrawContext& context) const = 0;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    std::unique_ptr<Material> material_;
};

}  // namespace engine
