/*
 * Stores the sorting layer as its index in SortingLayer's list, translating names on the way in
 * and out, and creates the material lazily.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/SortingLayer.h"

namespace engine {

std::string SceneRenderer::sortingLayerName() const { return SortingLayer::NameOf(sortingLayer_); }

void SceneRenderer::SetSortingLayerName(std::string_view name) { sortingLayer_ = SortingLayer::ValueOf(name); }

// After the first call existingMaterial() is no longer null, so even reading through this changes
// what the renderer owns.
Material& SceneRenderer::material() {
    if (!material_) material_ = std::make_unique<Material>();
    return *material_;
}

}  // namespace engine
