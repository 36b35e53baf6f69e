#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/TriggerHandler2D.h"

namespace game {

class ObjectProperties;

// The Night Mode light: a lit area in a dark picture that the player drags over the scene. It
// follows finger 0 once the finger has been held for 0.2 s (two fingers: at once), sitting a
// fifth of the screen height above the finger so the finger does not cover it. Its trigger box
// keeps the list of hidden objects inside the light, which decides whether a tap on an offered
// object counts. A hint flies it to the hinted object.
//
// Sits on the light object, child 0 of the flashlight holder; the light's parts (the lit middle
// and four shades) move with it.
class FlashLightControler : public engine::Component, public engine::TriggerHandler2D {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kHoldSeconds = 0.2f;
    static constexpr float kFlightSpeed = 5;
    // A flight ends once the light is this close to the hinted object, in x and y.
    static constexpr float kArrivalDistance = 0.2f;

    // Blend toward the finger per second: the light covers draggingSpeed × frame time of the way
    // each frame. A scene value; a hint flight borrows it and gives it back.
    float draggingSpeed = 10;
    bool isHoldingItem = false;
    engine::Vector3 startPosition;
    // Added to the finger's screen position, pixels.
    engine::Vector3 offsetVector;
    // The hidden objects whose tap box overlaps the light now, each once.
    std::vector<engine::Ref<ObjectProperties>> objectsInsideFlashlight;
    engine::Ref<engine::GameObject> middlePart, bottomPart, topPart, leftPart, rightPart;
    bool canMove = false;
    // Where the hinted object stands; the hint sets it before GoToHintObject.
    engine::Vector3 hintObjectPosition;

    // The light controller of a flashlight holder (GameplayManager::flashLightHolder): on its
    // first child. None without a holder or a light.
    static FlashLightControler* Of(const engine::GameObject* holder);

    void GoToHintObject();
    void CanMoveSetToTrue();
    engine::Routine GoToHintObjectCoroutine();

    // Whether the object is inside the light now.
    bool IsLit(const ObjectProperties* object) const;
    bool flying() const { return flying_; }

    // The screen-height offset above the finger, whole pixels.
    static float OffsetFor(int screenHeight) { return static_cast<float>(screenHeight / 5); }

    void OnTriggerStay2D(engine::BoxCollider2D& other) override;
    void OnTriggerExit2D(engine::BoxCollider2D& other) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static ObjectProperties* HiddenObjectOf(engine::BoxCollider2D& collider);
    void PlaceShades();

    bool flying_ = false;
    float speedBeforeFlight_ = 0;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kCanMoveSetToTrue = engine::Named("CanMoveSetToTrue", &FlashLightControler::CanMoveSetToTrue);
    static constexpr auto kGoToHintObjectCoroutine =
        engine::Named("GoToHintObjectCoroutine", &FlashLightControler::GoToHintObjectCoroutine);
};

}  // namespace game
