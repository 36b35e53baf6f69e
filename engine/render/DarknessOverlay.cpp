/*
 * Darkens the scene around one lit circle with five child sprites. Awake finds or creates them,
 * and Layout then places and tints them; each setter stores its value and calls Layout again.
 * Until Awake has run, built_ makes Layout do nothing, so setters may be called earlier and their
 * values take effect then.
 */
#include "engine/render/DarknessOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

const SpriteRef& HoleSprite() {
    // Two world units across at scale 1: the light's scale is then its radius.
    static const SpriteRef sprite =
        Sprite::Create(ProceduralTextures::RoundHole(), {0, 0, float(ProceduralTextures::kHoleSize), float(ProceduralTextures::kHoleSize)},
                       {0.5f, 0.5f}, ProceduralTextures::kHoleSize / 2.0f);
    return sprite;
}

// Four pixels at four pixels per unit make one world unit, so a shade's scale is its size in world
// units.
const SpriteRef& UnitSprite() {
    static const SpriteRef sprite = Sprite::Create(Texture::White(), {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
    return sprite;
}

constexpr const char* kParts[] = {"Light", "ShadeLeft", "ShadeRight", "ShadeUp", "ShadeDown"};

}  // namespace

void DarknessOverlay::Awake() {
    for (const char* name : kParts) {
        // Children already present under these names are reused, so the parts are not created
        // twice.
        GameObject* part = gameObject()->Find(name);
        if (!part) part = gameObject()->CreateChild(name);
        if (!part->GetComponent<SpriteRenderer>()) part->AddComponent<SpriteRenderer>();
    }
    built_ = true;
    Layout();
}

GameObject* DarknessOverlay::Part(const char* name) { return gameObject()->Find(name); }

SpriteRenderer* DarknessOverlay::light() const {
    GameObject* o = gameObject()->Find("Light");
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
}

void DarknessOverlay::SetRadius(float worldUnits) {
    radius_ = std::max(0.01f, worldUnits);
    Layout();
}

void DarknessOverlay::SetColor(Color c) {
    color_ = c;
    Layout();
}

void DarknessOverlay::SetExtent(float worldUnits) {
    extent_ = worldUnits;
    Layout();
}

void DarknessOverlay::SetSorting(std::string layerName, int order) {
    sortingLayer_ = std::move(layerName);
    sortingOrder_ = order;
    Layout();
}

void DarknessOverlay::Layout() {
    if (!built_) return;
    // The extent used is at least one unit beyond the radius, so e - r stays positive and no shade
    // collapses or flips.
    const float r = radius_, e = std::max(extent_, radius_ + 1);
    struct Placement {
        const char* name;
        Vector3 position;
        Vector3 scale;
    };
    // With r = 1.5 and e = 100 the left shade is 98.5 wide around x = -50.75, covering -100 to
    // -1.5. The side shades take the full height and the upper and lower ones only the circle's
    // width, so translucent shades do not overlap and darken twice.
    const Placement placements[] = {
        {"Light", {0, 0, 0}, {r, r, 1}},
        {"ShadeLeft", {-(e + r) / 2, 0, 0}, {e - r, 2 * e, 1}},
        {"ShadeRight", {(e + r) / 2, 0, 0}, {e - r, 2 * e, 1}},
        {"ShadeUp", {0, (e + r) / 2, 0}, {2 * r, e - r, 1}},
        {"ShadeDown", {0, -(e + r) / 2, 0}, {2 * r, e - r, 1}},
    };
    for (const Placement& p : placements) {
        GameObject* part = Part(p.name);
        if (!part) continue;
        part->SetLayer(gameObject()->layer());
        part->transform()->SetLocalPosition(p.position);
        part->transform()->SetLocalScale(p.scale);
        auto* sr = part->GetComponent<SpriteRenderer>();
        if (!sr) continue;
        sr->SetSprite(p.name == kParts[0] ? HoleSprite() : UnitSprite());
        sr->SetColor(color_);
        sr->SetSortingLayerName(sortingLayer_);
        sr->SetSortingOrder(sortingOrder_);
    }
}

}  // namespace engine
