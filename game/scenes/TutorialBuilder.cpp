#include "game/scenes/TutorialBuilder.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/UiKit.h"
#include "game/state/Menu.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

using engine::AnimatorController;
using engine::ClipBuilder;
using engine::ControllerRef;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using K = UiKit;

Vector3 S(float s) { return {s, s, 1}; }

// The tap hand: a tap (a press and a lift), a drag to and fro, the finger pressed on the light
// and lifted from it. The picture is its child "Hand", so its holder can be placed freely.
ControllerRef TapHandAnimation() {
    static const ControllerRef c = [] {
        ClipBuilder tap(1.0f), move(1.6f), down(0.3f), up(0.3f);
        tap.Loop().Scale("Hand", {{0, S(1)}, {0.25f, S(0.82f)}, {0.45f, S(1)}, {1.0f, S(1)}});
        move.Loop()
            .Scale("Hand", {{0, S(0.85f)}})
            .AnchoredPosition("Hand", {{0, {20, -27}}, {0.8f, {260, -27}}, {1.6f, {20, -27}}});
        down.Scale("Hand", {{0, S(1)}, {0.3f, S(0.82f)}});
        up.Scale("Hand", {{0, S(0.82f)}, {0.3f, S(1)}});
        return AnimatorController::Build()
            .State("TutorialTap", tap)
            .State("TutorialMoveHand", move)
            .State("FlashlightTap", down)
            .State("FlashlightTapUp", up)
            .Default("TutorialTap")
            .Done();
    }();
    return c;
}

// Two fingers spreading apart (zoom in) or closing in (zoom out), over and over.
ControllerRef ZoomHandAnimation() {
    static const ControllerRef c = [] {
        ClipBuilder in(1.4f), out(1.4f);
        in.Loop()
            .AnchoredPosition("Left", {{0, {-40, -60}}, {1.0f, {-190, -60}}, {1.4f, {-190, -60}}})
            .AnchoredPosition("Right", {{0, {40, -60}}, {1.0f, {190, -60}}, {1.4f, {190, -60}}});
        out.Loop()
            .AnchoredPosition("Left", {{0, {-190, -60}}, {1.0f, {-40, -60}}, {1.4f, {-40, -60}}})
            .AnchoredPosition("Right", {{0, {190, -60}}, {1.0f, {40, -60}}, {1.4f, {40, -60}}});
        return AnimatorController::Build()
            .State("TutorialZoomInHand", in)
            .State("TutorialZoomOutHand", out)
            .Default("TutorialZoomInHand")
            .Done();
    }();
    return c;
}

// A picture that never takes a press.
engine::Image* Shown(GameObject* parent, std::string name, std::string_view skin, Vector2 size, Vector2 position = {}) {
    engine::Image* image = K::Picture(parent, std::move(name), skin, size, position);
    image->SetRaycastTarget(false);
    return image;
}

void BuildMask(GameObject& root) {
    constexpr float hole = TutorialBuilder::kHoleSize;
    GameObject* mask = K::Node(&root, "MaskHoleHolder", {hole, hole});
    GameObject* holeObject = K::Node(mask, "MaskHole", {hole, hole});
    // A soft ring round the hole shows where to act; it lets every press through.
    Shown(holeObject, "Ring", "hint_marker", {hole, hole})->SetColor({1, 1, 1, 0.85f});
    // The covers take the presses that miss the hole. Tall and wide enough to cover any screen
    // wherever the hole goes.
    constexpr float far = 6000;
    K::Solid(mask, "MaskHoleLeft", K::kShade, {far, far});
    K::Solid(mask, "MaskHoleRight", K::kShade, {far, far});
    K::Solid(mask, "MaskHoleUp", K::kShade, {hole, far});
    K::Solid(mask, "MaskHoleDown", K::kShade, {hole, far});
    mask->SetActive(false);
}

void BuildHands(GameObject& root) {
    GameObject* hands = K::Fill(&root, "TutorialHands");
    GameObject* tap = K::Node(hands, "TapHandAnimationHolder", {160, 196});
    // The fingertip sits 20 left of and 50 above the holder's centre: on the point tapped.
    Shown(tap, "Hand", "tutorial_hand", {160, 196}, {20, -27});
    tap->AddComponent<engine::Animator>(TapHandAnimation());
    tap->SetActive(false);
    GameObject* zoom = K::Node(hands, "ZoomHand", {0, 0});
    GameObject* pinch = K::Node(zoom, "zoomHandAnimationHolder", {400, 200});
    Shown(pinch, "Left", "tutorial_hand", {140, 172}, {-40, -60})->transform()->SetLocalScale({-1, 1, 1});
    Shown(pinch, "Right", "tutorial_hand", {140, 172}, {40, -60});
    pinch->AddComponent<engine::Animator>(ZoomHandAnimation());
    pinch->SetActive(false);
}

void BuildPopUp(GameObject& root, TutorialManager& tutorial) {
    GameObject* popUp = K::Fill(&root, TutorialManager::kPopUpName);
    popUp->AddComponent<engine::CanvasGroup>();
    popUp->AddComponent<engine::Animator>(ScreenAnimations::TutorialPopUp());
    popUp->AddComponent<Menu>();
    // Above the picture's middle, clear of the bar of objects the first text speaks of.
    GameObject* holder = K::Node(popUp, "CharacterPopUpHolder", {1500, 400}, {0, 190});
    Shown(holder, "Character", "tutorial_hand", {190, 233}, {-640, 40});
    GameObject* bubble = K::Sliced(holder, "BubbleHolder", "speech_bubble", {1240, 360}, {90, 20});
    engine::Text* text = K::Label(bubble, "TextTutorial", "", {1080, 220}, {20, 40}, 44, K::kInk,
                                  engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    GameObject* yes = K::Node(bubble, "YesButtonHolder", {360, 110}, {390, -130});
    engine::Button* next = K::TextButton(yes, "Button", "green", "", {360, 110});
    GameObject* caption = next->gameObject()->Find("Text");
    if (caption) caption->SetName("CONTINUE");
    next->onClick().AddBinding(&tutorial, "ShowFullTextForTutorial");
    GameObject* no = K::Node(holder, "NoButtonHolder", {260, 90}, {-640, -150});
    engine::Button* skip = K::TextButton(no, "Button", "red", "", {260, 90});
    skip->onClick().AddBinding(&tutorial, "SkipTutorial");
    for (GameObject* label : {caption, skip->gameObject()->Find("Text")})
        if (label) label->SetTag("UpperCase");
    popUp->SetActive(false);
}

}  // namespace

engine::TemplateRef TutorialBuilder::Template() {
    auto made = std::make_shared<engine::Template>(engine::Template{"Tutorial", [](GameObject& root) {
        auto* tutorial = root.AddComponent<TutorialManager>();
        BuildMask(root);
        BuildHands(root);
        BuildPopUp(root, *tutorial);
    }});
    made->makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    return made;
}

}  // namespace game
