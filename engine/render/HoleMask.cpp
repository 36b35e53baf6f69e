/*
 * Builds a dark frame around a hole out of child images and keeps it in step with the hole's
 * settings. Awake finds or creates the children and then runs Layout; each setter stores its value
 * and runs Layout again, which recomputes every panel from scratch. Setters called before Awake
 * only store, and Awake's own Layout applies them.
 */
#include "engine/render/HoleMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RectTransform.h"

namespace engine {
namespace {

constexpr const char* kPanels[] = {"MaskHoleLeft", "MaskHoleRight", "MaskHoleUp", "MaskHoleDown", "MaskHoleMiddle"};

// Made on first use and then shared by all masks.
const SpriteRef& RoundHoleSprite() {
    static const SpriteRef sprite = Sprite::FromTexture(ProceduralTextures::RoundHole());
    return sprite;
}

}  // namespace

void HoleMask::Awake() {
    for (const char* name : kPanels) {
        // Children that already exist under these names are reused, and a graphic is added only
        // where the Image is missing.
        GameObject* part = gameObject()->Find(name);
        if (!part) part = gameObject()->CreateChild<RectTransform>(name);
        if (!part->GetComponent<Image>()) AddGraphic<Image>(*part);
    }
    // Must be set before Layout, which returns at once while it is false.
    built_ = true;
    Layout();
}

Image* HoleMask::panel(const char* name) const {
    GameObject* o = gameObject()->Find(name);
    return o ? o->GetComponent<Image>() : nullptr;
}

void HoleMask::SetHoleSize(Vector2 size) {
    // Negative sizes become 0, which closes the hole: the left and right panels then meet in the
    // middle.
    holeSize_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    Layout();
}

void HoleMask::SetRound(bool on) {
    round_ = on;
    Layout();
}

void HoleMask::SetColor(Color c) {
    color_ = c;
    Layout();
}

void HoleMask::SetExtent(float canvasUnits) {
    extent_ = canvasUnits;
    Layout();
}

void HoleMask::Layout() {
    if (!built_) return;
    if (auto* self = dynamic_cast<RectTransform*>(transform())) self->SetSizeDelta(holeSize_);
    const float hw = holeSize_.x / 2, hh = holeSize_.y / 2;
    // The reach is at least one unit past the hole's half size, so no outer panel gets a zero or
    // negative size.
    const float e = std::max({extent_, hw + 1, hh + 1});
    struct Placement {
        const char* name;
        Vector2 centre;
        Vector2 size;
    };
    // The side panels take the full height and the upper and lower ones only the hole's width, so
    // translucent panels never overlap and darken twice. With a 200 by 200 hole and extent 4000,
    // the left panel is 3900 wide, centred at -2050, and covers -4000 to -100.
    const Placement placements[] = {
        {"MaskHoleLeft", {-(e + hw) / 2, 0}, {e - hw, 2 * e}},
        {"MaskHoleRight", {(e + hw) / 2, 0}, {e - hw, 2 * e}},
        {"MaskHoleUp", {0, (e + hh) / 2}, {2 * hw, e - hh}},
        {"MaskHoleDown", {0, -(e + hh) / 2}, {2 * hw, e - hh}},
        {"MaskHoleMiddle", {0, 0}, {2 * hw, 2 * hh}},
    };
    for (const Placement& p : placements) {
        GameObject* part = gameObject()->Find(p.name);
        if (!part) continue;
        auto* rt = dynamic_cast<RectTransform*>(part->transform());
        Image* image = part->GetComponent<Image>();
        if (!rt || !image) continue;
        const bool middle = p.name == kPanels[4];
        // A square hole needs no middle piece, so it is active only for a round one.
        part->SetActive(!middle || round_);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(p.size);
        rt->SetAnchoredPosition(p.centre);
        image->SetColor(color_);
        image->SetSprite(middle ? RoundHoleSprite() : nullptr);
        // The round window lets presses through; the dark corners around it do not matter.
        image->SetRaycastTarget(!middle);
    }
}

}  // namespace engine
