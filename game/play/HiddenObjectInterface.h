#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"

namespace game {

class ObjectProperties;

// One slot of the offered-objects bar: a name (or scrambled name), a picture, or a cut-out of
// the scene. When its object is found the slot swaps to the next one: it departs, takes the new
// content 0.7 s later, and comes back. A slot hidden during those 0.7 s keeps the new content
// pending and shows it, coming back, the moment it is shown again.
//
// The slot's own animator plays "HiddenObjectDeparting" and "HiddenObjectComing" on its base
// layer ("HiddenObjectAnagramSolve" belongs to the hint).
class HiddenObjectInterface : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kDepartingState = "HiddenObjectDeparting";
    static constexpr std::string_view kComingState = "HiddenObjectComing";
    static constexpr std::string_view kAnagramSolveState = "HiddenObjectAnagramSolve";
    static constexpr float kSwapSeconds = 0.7f;
    // A bar picture under this many pixels both ways gets the short slot; any other the tall one.
    static constexpr float kSmallPictureLimit = 70;
    static constexpr float kShortSlotHeight = 70;
    static constexpr float kTallSlotHeight = 150;

    enum Content { kText = 0, kPicture = 1, kCutOut = 2 };

    // ---- Set with the slot template.
    engine::Ref<engine::Image> hiddenObjectImage;        // Picture Search and Silhouettes
    engine::Ref<engine::RawImage> hiddenObjectRawImage;  // Picture Parts; replaced by SetRawImage
    engine::Ref<engine::Text> hiddenObjectText;          // the name modes
    engine::Ref<engine::GameObject> imagesGameplayHolder;
    engine::Ref<engine::GameObject> textsGameplayHolder;

    // The object this slot offers, set by whoever fills the bar, so that a find is matched to
    // its slot by the object and not by what the slot happens to show (two objects may share a
    // name, and a swapping slot still shows the last one).
    engine::Ref<ObjectProperties> offeredObject;

    // ---- At once, without animation.
    void SetImage(engine::SpriteRef sprite);
    void SetText(const std::string& text);
    // The slot shows this raw image from now on (the reference is taken, nothing is copied).
    void SetRawImage(engine::RawImage* rawImage);

    // ---- Swaps. Each returns at once; the slot departs now and shows the content 0.7 s later.
    void RefreshTextGraphics(const std::string& text);
    void RefreshImageGraphics(engine::SpriteRef sprite);
    // Takes the given raw image's uv rectangle (read now); the slot's texture stays.
    void RefreshRawImageGraphics(const engine::RawImage* rawImage);

    // A swap has begun and its content is not shown yet.
    bool isRefreshing() const { return isRefreshingInterface; }

    // The height a bar picture gives its slot.
    static float SlotHeightFor(const engine::SpriteRef& sprite);

protected:
    void OnEnable() override;

private:
    struct Pending {
        Content kind = kText;
        std::string text;
        engine::SpriteRef sprite;
        engine::Rect uvRect;
    };

    void BeginSwap(Pending content);
    engine::Routine SwapRoutine(Pending content, unsigned serial);
    void Apply(const Pending& content);
    void PlayState(std::string_view state);

    bool isRefreshingInterface = false;
    std::string textToRefresh;
    engine::SpriteRef spriteToRefresh;
    engine::Rect rawImageToRefresh;  // the uv rectangle of the cut-out to show
    int methodToBeCalled = kText;
    // Swaps are numbered so that an earlier swap finishing while a later one still waits leaves
    // the later one pending.
    unsigned swapSerial_ = 0;
    std::vector<engine::RoutineHandle> swaps_;
};

}  // namespace game
