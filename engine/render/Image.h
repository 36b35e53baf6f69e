#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 any of the four
// sides, sweeping from the side's middle around the centre.
enum class FillOrigin { Bottom, Right, Top, Left };

// A sprite stretched over the element's rectangle (plain white without a sprite), tinted by the
// colour. Filled images show only part of it: a bar filling from one side, or a pie sweep.
class Image : public Graphic {
public:
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    // Fits the sprite inside the rectangle keeping its proportions, aligned by the pivot.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Gives the element the sprite's size in pixels (one canvas unit a pixel).
    void SetNativeSize();
    // The part of the element's rectangle the picture covers (after preserveAspect).
    Rect DrawnRect() const;
    void Draw(DrawContext& context) const override;

private:
    void DrawRadial(DrawContext& context, const Transform::Affine& m, const Rect& r, UvBox uv, Color32 tint) const;

    SpriteRef sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
