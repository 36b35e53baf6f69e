#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/TapRule.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// One tile of the mosaic: a window onto a part of the level picture that sits in a slot of the
// puzzle. A tap selects it (a second tap elsewhere swaps the two); a press held past 0.3 s drags
// it, and touching another tile while dragged swaps them at once. Released, it glides back to
// the slot it occupies and shows on arrival whether that is its home.
//
// Its first child "AnimationHolder" holds, in this order, the tint (white in place, grey
// elsewhere), "MaskHolder/ScenePartHolder" with the picture, and the selection marker.
// Switched off (the tutorial does that), it takes no presses and does not move.
class MosaicPartScript : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::TriggerHandler2D {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kTag = "MosaicPart";
    static constexpr const char* kCorrectState = "PuzzlePartCorrect";
    static constexpr const char* kEmptyState = "Empty";
    static constexpr const char* kFinishedState = "PuzzleFinished";
    static constexpr const char* kSelectedState = "PartSelected";
    // A tile is tapped (selected or swapped) when let go within 0.3 s strictly closer than 30
    // pixels to where it was pressed; held longer it follows the finger instead.
    static constexpr engine::TapRule kTileTap{0.3f, 30.0f, false};
    static constexpr float kTapSeconds = kTileTap.maxSeconds;
    static constexpr float kTapPixels = kTileTap.maxPixels;
    static constexpr float kSnapDistance = 0.2f;
    static constexpr float kStartCaptureSeconds = 0.1f;
    static constexpr engine::Color kInPlaceTint{1, 1, 1, 1};
    static constexpr engine::Color kMisplacedTint{0.7f, 0.7f, 0.7f, 1};

    int originalPositionIndex = 0;
    int currentPositionIndex = 0;
    float draggingSpeed = 15;
    bool isHoldingItem = false;
    engine::Vector3 startPosition;
    engine::Vector3 offsetVector;
    bool returnToStartPosition = true;
    bool returningToStartPosition = false;
    engine::Vector3 tapStartPosition;
    bool isTap = false;

    bool InPlace() const { return currentPositionIndex == originalPositionIndex; }
    void SetInputType() { isTap = false; }
    engine::Routine SetStartPositionCoroutine();

    // The tint over the whole tile: its frame and its picture.
    void SetTint(engine::Color colour);
    engine::Image* tintImage() const;
    engine::RawImage* pictureImage() const;
    engine::GameObject* selectionMarker() const;
    engine::Animator* animator() const { return GetComponent<engine::Animator>(); }
    void Play(const char* state);

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnTriggerEnter2D(engine::BoxCollider2D& other) override;
    void OnTriggerStay2D(engine::BoxCollider2D& other) override { OnTriggerEnter2D(other); }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Presses count while the puzzle plays and the play is not paused.
    static bool TakesInput();
    void Arrive();

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kSetInputType = engine::Named("SetInputType", &MosaicPartScript::SetInputType);
    static constexpr auto kSetStartPositionCoroutine =
        engine::Named("SetStartPositionCoroutine", &MosaicPartScript::SetStartPositionCoroutine);
};

}  // namespace game
