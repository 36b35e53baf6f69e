#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// One card of the memory game. It takes its own presses: the first two cards of an attempt turn
// face up and the second one judges them after a short look.
//
// A card answers a press only while its box collider is on: the tutorial switches colliders off
// to keep the player on the cards it shows.
//
// Its first child "AnimationHolder" carries the animator and, in this order, the hint glow, the
// faces (back and front) and the pair mark (what a hint with one card turned shows on that card).
class CardScript : public engine::Component, public engine::PointerDownHandler {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kTurnFront = "TurnFront";
    static constexpr const char* kTurnBack = "TurnBack";
    static constexpr const char* kDoneAnimation = "DoneAnimation";
    static constexpr const char* kCardIdle = "CardIdle";
    static constexpr const char* kCardHintedAnimation = "CardHintedAnimation";
    // How long both cards of an attempt stay face up before they are judged.
    static constexpr float kCheckSeconds = 0.3f;

    engine::SpriteRef image;
    bool done = false;
    bool turned = false;
    int index = 0;
    engine::Ref<engine::Image> frontImage;
    engine::Ref<engine::Animator> anim;

    // Plays a card state from its start on the base layer.
    void Play(const char* state);
    // The card's press, as a tap on it delivers it.
    void Press();
    // Judges the attempt of the two turned cards; started on the second one.
    engine::Routine CheckCards();
    engine::BoxCollider2D* collider() const { return GetComponent<engine::BoxCollider2D>(); }

    // Hooks for animation events; nothing to do.
    void TurnToImage() {}
    void TurnToBack() {}
    void Paired() {}

    void OnPointerDown(const engine::PointerEventData& event) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    // The judging of an attempt, started on its second card. A pause hides the card table and
    // ends the routine with it; the judging is then taken up when the card shows again.
    engine::RoutineHandle check_;
    bool checkPending_ = false;
};

}  // namespace game
