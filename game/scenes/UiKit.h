#pragma once

#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"

namespace game {

// The pieces every screen is made of, in the skin's look: placed elements, pictures (whole or
// 9-sliced), labels and buttons. Sizes and positions are in units of the 1920 x 1080 reference
// screen; a position is the element's centre relative to its anchor point in the parent.
class UiKit {
public:
    using GameObject = engine::GameObject;
    using Vector2 = engine::Vector2;

    // The palette of the skin, for labels and the plain colours that stand in for missing art.
    static constexpr engine::Color kCream{1.0f, 0.96f, 0.86f, 1};
    static constexpr engine::Color kInk{0.33f, 0.19f, 0.10f, 1};      // text on paper
    static constexpr engine::Color kWalnut{0.28f, 0.16f, 0.09f, 1};
    static constexpr engine::Color kGold{1.0f, 0.82f, 0.35f, 1};
    static constexpr engine::Color kShade{0.10f, 0.06f, 0.04f, 0.62f};  // behind pop-ups

    static engine::RectTransform* RectOf(const GameObject* object);

    // An empty element of that size, centred at `position` from the anchor point.
    static GameObject* Node(GameObject* parent, std::string name, Vector2 size, Vector2 position = {},
                            Vector2 anchor = {0.5f, 0.5f});
    // An element covering its parent, less `inset` on every side.
    static GameObject* Fill(GameObject* parent, std::string name, float inset = 0);
    static void Stretch(GameObject* object, float inset = 0);

    // A whole skin picture (kept in proportion when `keepAspect`).
    static engine::Image* Picture(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                                  Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f});
    // A picture on an element that has none yet.
    static engine::Image* PictureOn(GameObject* object, std::string_view skin);
    // Makes an image a bar that fills from the left (loading bars, bonus bars, star fills).
    static engine::Image* FillsFromLeft(engine::Image* image, float amount = 0);
    static engine::Image* Solid(GameObject* parent, std::string name, engine::Color colour, Vector2 size,
                                Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f});
    // A 9-slice skin picture drawn as nine parts under `object`, so that corners keep their size
    // however the element is stretched; without the art, one plain part in its colour.
    static void Slices(GameObject* object, std::string_view skin);
    static GameObject* Sliced(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                              Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f});

    static engine::Text* Label(GameObject* parent, std::string name, std::string text, Vector2 size,
                               Vector2 position, int fontSize, engine::Color colour = kInk,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true);
    // Makes a label name its interface text (a static text of the language manager, or an entry
    // of its interface table), so that the menu's text refresh reaches it too; shows it now.
    static engine::Text* Localized(engine::Text* label, const std::string* source, const char* fallback, int entry = -1);
    // Tags a label "UpperCase" and sets its text again, as the tag is read when the text is set.
    static engine::Text* UpperCased(engine::Text* label);
    // A label on an element that has no graphic yet.
    static engine::Text* LabelOn(GameObject* object, std::string text, int fontSize, engine::Color colour = kInk,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true);

    // A text button of one of the skin's colours ("green", "orange", "blue", "red", "purple",
    // "cream"); its label is the child "Text". Pressing shrinks it a little.
    static engine::Button* TextButton(GameObject* parent, std::string name, std::string_view colour, std::string text,
                                      Vector2 size, Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f});
    // A round button, whole from the skin ("button_pause").
    static engine::Button* RoundButton(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                                       Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f});
    // Press feedback for a button made of several pictures.
    static engine::Button* MakeButton(GameObject* object);

    // A painted scene behind a menu, under a warm dark veil of that opacity ("Backdrop" with the
    // picture and its "Overlay").
    static GameObject* Backdrop(GameObject* parent, float veil);

    // A full screen switched by the menu manager: Menu, its animator and a canvas group, and the
    // child "AnimationHolder" that holds its content.
    static GameObject* Screen(GameObject* parent, std::string name);
    // A pop-up: a shade over everything, and "AnimationHolder/Body" on the pop-up panel with the
    // title at "AnimationHolder/Body/HeaderHolder/TextHeader" (a ribbon) when `title` is given.
    static GameObject* PopUp(GameObject* parent, std::string name, Vector2 bodySize, const std::string* title);
    static GameObject* Body(GameObject* popUp) { return popUp->Find("AnimationHolder/Body"); }
    // A switch shown as two faces "On" and "Off", with the given animator.
    static GameObject* TwoFaced(GameObject* parent, std::string name, std::string_view on, std::string_view off,
                                Vector2 size, Vector2 position, engine::ControllerRef controller);

    // The colour a missing picture is drawn in.
    static engine::Color StandIn(std::string_view skin);
};

}  // namespace game
