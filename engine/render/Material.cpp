/*
 * Stores texture settings by name in one map. Setters go through Slot, which creates a missing
 * layer with default values; getters go through Find, which never adds one and lets them fall back
 * to those same defaults.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Layer& Material::Slot(std::string_view name) {
    // The map's transparent comparison allows lookup by string_view, so a string is built only for
    // a new name.
    auto it = layers_.find(name);
    if (it == layers_.end()) it = layers_.emplace(std::string(name), Layer{}).first;
    return it->second;
}

const Material::Layer* Material::Find(std::string_view name) const {
    auto it = layers_.find(name);
    return it == layers_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { Slot(name).texture = std::move(texture); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const Layer* l = Find(name);
    return l ? l->texture : nullptr;
}

// True once any setter has used the name, even if only an offset was set or the texture is null.
bool Material::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Layer* l = Find(name);
    return l ? l->offset : Vector2{};
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) { Slot(name).offset = offset; }

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Layer* l = Find(name);
    return l ? l->scale : Vector2{1, 1};
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) { Slot(name).scale = scale; }

Color Material::GetLayerColor(std::string_view name) const {
    const Layer* l = Find(name);
    return l ? l->color : Layer{}.color;
}

void Material::SetLayerColor(std::string_view name, Color color) { Slot(name).color = color; }

}  // namespace engine
