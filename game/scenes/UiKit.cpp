/*
 * Builds screen elements as small trees of game objects with rect transforms, and puts images,
 * texts, buttons and animators on them. The larger builders rest on the smaller ones: Node or Fill
 * makes the placed object, PictureOn, Slices or LabelOn draws on it, and MakeButton makes it
 * pressable. Skin supplies the sprites, and where it has none the skinned element gets a plain
 * colour that StandIn picks from words in the skin's name. The class keeps no state of its own:
 * what it builds hangs under the parent it was given.
 */
#include "game/scenes/UiKit.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menu/LocalizedText.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/Skin.h"
#include "game/state/Menu.h"

namespace game {

namespace {

// Pairs a word to look for anywhere in a skin's name with the colour to draw instead.
struct StandInColour {
    std::string_view word;
    engine::Color colour;
};

// The order matters, as StandIn takes the first word it finds: "star_empty" has to come before
// "star", or an empty star would get the full star's gold.
constexpr StandInColour kStandIns[] = {
    {"green", {0.42f, 0.66f, 0.32f, 1}},  {"orange", {0.93f, 0.55f, 0.18f, 1}}, {"blue", {0.27f, 0.58f, 0.78f, 1}},
    {"red", {0.80f, 0.27f, 0.22f, 1}},    {"purple", {0.55f, 0.35f, 0.70f, 1}}, {"grey", {0.55f, 0.53f, 0.50f, 1}},
    {"dark", {0.22f, 0.13f, 0.08f, 0.85f}}, {"curtain", {0.55f, 0.09f, 0.10f, 1}}, {"star_empty", {0.45f, 0.32f, 0.2f, 1}},
    {"star", {1.0f, 0.80f, 0.20f, 1}},    {"coin", {1.0f, 0.78f, 0.25f, 1}},    {"bar", {0.40f, 0.24f, 0.13f, 1}},
};

}  // namespace

// Gives null both for a null object and for one whose transform is not a rect. The builders below
// use the result unchecked, on objects they or their callers made with a RectTransform.
engine::RectTransform* UiKit::RectOf(const GameObject* object) {
    return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}

UiKit::GameObject* UiKit::Node(GameObject* parent, std::string name, Vector2 size, Vector2 position, Vector2 anchor) {
    GameObject* o = parent->CreateChild<engine::RectTransform>(std::move(name));
    auto* r = RectOf(o);
    // With both anchors on one point the size delta is the element's own size, whatever the
    // parent's size is.
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return o;
}

void UiKit::Stretch(GameObject* object, float inset) {
    auto* r = RectOf(object);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetAnchoredPosition({0, 0});
    // With the anchors at the parent's corners the size delta is the difference from the parent's
    // size, so an inset of 10 gives -20: 10 less on each side.
    r->SetSizeDelta({-2 * inset, -2 * inset});
}

UiKit::GameObject* UiKit::Fill(GameObject* parent, std::string name, float inset) {
    GameObject* o = parent->CreateChild<engine::RectTransform>(std::move(name));
    Stretch(o, inset);
    return o;
}

// Matches by substring, so "button_green" finds "green". A name with none of the words, such as
// "button_cream", falls through to the pale paper colour.
engine::Color UiKit::StandIn(std::string_view skin) {
    for (const auto& s : kStandIns)
        if (skin.find(s.word) != std::string_view::npos) return s.colour;
    return {0.96f, 0.90f, 0.76f, 1};
}

// Passes a null image through, so it can wrap PictureOn or Picture directly. The fill type has to
// be set for the amount to have an effect.
engine::Image* UiKit::FillsFromLeft(engine::Image* image, float amount) {
    if (!image) return nullptr;
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(engine::FillMethod::Horizontal);
    image->SetFillOrigin(engine::FillOrigin::Left);
    image->SetFillAmount(amount);
    return image;
}

engine::Image* UiKit::PictureOn(GameObject* object, std::string_view skin) {
    auto* image = engine::AddGraphic<engine::Image>(*object);
    if (!image) return nullptr;
    if (auto sprite = Skin::Sprite(skin))
        image->SetSprite(sprite);
    else
        image->SetColor(StandIn(skin));
    return image;
}

engine::Image* UiKit::Picture(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                              Vector2 position, Vector2 anchor) {
    return PictureOn(Node(parent, std::move(name), size, position, anchor), skin);
}

engine::Image* UiKit::Solid(GameObject* parent, std::string name, engine::Color colour, Vector2 size, Vector2 position,
                            Vector2 anchor) {
    auto* image = engine::AddGraphic<engine::Image>(*Node(parent, std::move(name), size, position, anchor));
    image->SetColor(colour);
    return image;
}

// The border sizes are worked out once, from the size the element has at this call, so give it its
// size first. Later stretching moves the parts through their anchors but does not work out the
// borders again.
void UiKit::Slices(GameObject* object, std::string_view skin) {
    const Skin::Entry& e = Skin::Find(skin);
    const bool art = e.known && Skin::Sprite(skin) != nullptr;
    // Without art, or with art that has no borders, there is nothing to cut: one image covers the
    // whole element.
    if (!art || !e.border.any()) {
        GameObject* whole = Fill(object, "Slices");
        if (art)
            engine::AddGraphic<engine::Image>(*whole)->SetSprite(Skin::Sprite(skin));
        else
            engine::AddGraphic<engine::Image>(*whole)->SetColor(StandIn(skin));
        return;
    }
    // An element smaller than the picture's borders shrinks the borders with it.
    Skin::Border b = e.border;
    const engine::Rect area = RectOf(object)->rect();
    // The tighter of the two directions sets one factor for all four borders, so corners keep
    // their proportions. Borders of 40 and 40 in an element 60 wide give 60 / 80 = 0.75, and each
    // is shown 30 wide.
    float shrink = 1;
    if (b.left + b.right > 0 && area.width < b.left + b.right) shrink = std::min(shrink, area.width / (b.left + b.right));
    if (b.top + b.bottom > 0 && area.height < b.top + b.bottom)
        shrink = std::min(shrink, area.height / (b.top + b.bottom));
    // These are the sizes on screen; b keeps the unshrunk sizes, which are needed below to cut the
    // picture.
    const Skin::Border shown{b.left * shrink, b.top * shrink, b.right * shrink, b.bottom * shrink};
    // Columns and rows: the fixed first edge, the stretched middle, the fixed last edge.
    const float xs[4] = {0, b.left, e.width - b.right, e.width};
    // A picture 100 high with a top border of 20 and a bottom one of 30 gives 0, 20, 70, 100: rows
    // of 20, 50 and 30.
    const float ys[4] = {0, b.top, e.height - b.bottom, e.height};  // from the top
    GameObject* slices = Fill(object, "Slices");
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // A border of zero, or borders that meet, leave a strip with no area, and no part is
            // made for it. The numbers in the part names then have gaps.
            if (w <= 0 || h <= 0) continue;
            GameObject* part = slices->CreateChild<engine::RectTransform>("Slice" + std::to_string(row * 3 + col));
            auto* r = RectOf(part);
            // The first column is pinned to the left edge (0, 0), the last to the right edge (1,
            // 1), and the middle one spans both (0, 1), so it alone takes up the stretch.
            const float ax0 = col == 2 ? 1.0f : 0.0f, ax1 = col == 0 ? 0.0f : 1.0f;
            // Rows count from the top but anchors from the bottom, so row 0 is pinned at 1 and row
            // 2 at 0.
            const float ay0 = row == 0 ? 1.0f : 0.0f, ay1 = row == 2 ? 0.0f : 1.0f;
            r->SetAnchors({ax0, ay0}, {ax1, ay1});
            // Offsets count from the part's own anchors. With borders shown at 20 and 30 in an
            // element 200 wide, the columns run 0 to 20, 20 to 170 and 170 to 200, so they meet
            // without gap or overlap.
            const float left = col == 0 ? 0 : col == 1 ? shown.left : -shown.right;
            const float right = col == 0 ? shown.left : col == 1 ? -shown.right : 0;
            const float bottom = row == 0 ? -shown.top : row == 1 ? shown.bottom : 0;
            const float top = row == 0 ? 0 : row == 1 ? -shown.top : shown.bottom;
            r->SetOffsetMin({left, bottom});
            r->SetOffsetMax({right, top});
            auto* image = engine::AddGraphic<engine::Image>(*part);
            // The cut uses the picture's own units, counted from its top left, and not the shrunk
            // sizes.
            image->SetSprite(Skin::Part(skin, {xs[col], ys[row], w, h}));
        }
    }
}

UiKit::GameObject* UiKit::Sliced(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                                 Vector2 position, Vector2 anchor) {
    GameObject* o = Node(parent, std::move(name), size, position, anchor);
    Slices(o, skin);
    return o;
}

engine::Text* UiKit::LabelOn(GameObject* object, std::string text, int fontSize, engine::Color colour,
                             engine::TextAnchor alignment, bool bold) {
    auto* t = engine::AddGraphic<engine::Text>(*object);
    t->SetFont("DejaVuSans");
    t->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    t->SetFontSize(fontSize);
    t->SetColor(colour);
    t->SetAlignment(alignment);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(fontSize);
    // Best fit may shrink the text to half its size but not below 10: 52 can go down to 26, while
    // 16 stops at 10.
    t->SetResizeTextMinSize(fontSize / 2 > 10 ? fontSize / 2 : 10);
    // The text must not take presses meant for the button it lies on.
    t->SetRaycastTarget(false);
    t->SetText(std::move(text));
    return t;
}

engine::Text* UiKit::Label(GameObject* parent, std::string name, std::string text, Vector2 size, Vector2 position,
                           int fontSize, engine::Color colour, engine::TextAnchor alignment, bool bold) {
    return LabelOn(Node(parent, std::move(name), size, position), std::move(text), fontSize, colour, alignment, bold);
}

engine::Button* UiKit::MakeButton(GameObject* object) {
    auto* button = object->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::Scale);
    button->SetPressedScale(0.93f);
    return button;
}

// The source is kept as a pointer, so the string has to outlive the label. All three fields are
// set before Current() is asked for the text to show.
engine::Text* UiKit::Localized(engine::Text* label, const std::string* source, const char* fallback, int entry) {
    auto* named = label->gameObject()->AddComponent<LocalizedText>();
    named->source = source;
    named->interfaceEntry = entry;
    named->fallback = fallback;
    label->SetText(named->Current());
    return label;
}

engine::Text* UiKit::UpperCased(engine::Text* label) {
    label->gameObject()->SetTag("UpperCase");
    label->SetText(label->text());
    return label;
}

engine::Button* UiKit::TextButton(GameObject* parent, std::string name, std::string_view colour, std::string text,
                                  Vector2 size, Vector2 position, Vector2 anchor) {
    GameObject* o = Node(parent, std::move(name), size, position, anchor);
    // The body is the top 94 of the picture's 128 rows; the label sits on it.
    Slices(o, "button_" + std::string(colour));
    // At a height of 128 the body is 94. The label box is then 78 high and sits (128 - 94) / 2 - 2
    // = 15 above the centre, with text of size 43.
    const float body = size.y * 94.0f / 128.0f;
    // The cream button is pale, so it needs the dark ink; the other colours take cream letters.
    const engine::Color ink = colour == "cream" ? kInk : kCream;
    GameObject* label = Node(o, "Text", {size.x - 60, body - 16}, {0, (size.y - body) / 2 - 2});
    UpperCased(LabelOn(label, std::move(text), static_cast<int>(body * 0.46f), ink));
    return MakeButton(o);
}

engine::Button* UiKit::RoundButton(GameObject* parent, std::string name, std::string_view skin, Vector2 size,
                                   Vector2 position, Vector2 anchor) {
    GameObject* o = Node(parent, std::move(name), size, position, anchor);
    PictureOn(o, skin);
    return MakeButton(o);
}

UiKit::GameObject* UiKit::Screen(GameObject* parent, std::string name) {
    GameObject* screen = Fill(parent, std::move(name));
    screen->AddComponent<engine::CanvasGroup>();
    screen->AddComponent<engine::Animator>(ScreenAnimations::Screen());
    screen->AddComponent<Menu>();
    Fill(screen, "AnimationHolder");
    return screen;
}

UiKit::GameObject* UiKit::PopUp(GameObject* parent, std::string name, Vector2 bodySize, const std::string* title) {
    GameObject* popUp = Fill(parent, std::move(name));
    popUp->AddComponent<engine::CanvasGroup>();
    popUp->AddComponent<engine::Animator>(ScreenAnimations::PopUp());
    popUp->AddComponent<Menu>();
    // The shade takes every press that misses the panel.
    engine::AddGraphic<engine::Image>(*Fill(popUp, "Shade"))->SetColor(kShade);
    GameObject* holder = Fill(popUp, "AnimationHolder");
    GameObject* body = Sliced(holder, "Body", "panel_popup", bodySize);
    if (title) {
        // The ribbon sticks out 60 on each side of the body until it reaches its limit of 1100,
        // and its centre lies 10 below the body's top edge. A body of 800 by 600 gets a ribbon 920
        // wide at height 290.
        GameObject* header = Sliced(body, "HeaderHolder", "ribbon", {std::min(bodySize.x + 120, 1100.0f), 150},
                                    {0, bodySize.y / 2 - 10});
        GameObject* text = Node(header, "TextHeader", {std::min(bodySize.x - 160, 760.0f), 80}, {0, 14});
        LabelOn(text, *title, 52, kCream);
        text->SetTag("UpperCase");
        // LabelOn set the title before the tag was there, so it is set once more.
        text->GetComponent<engine::Text>()->SetText(*title);
    }
    return popUp;
}

UiKit::GameObject* UiKit::TwoFaced(GameObject* parent, std::string name, std::string_view on, std::string_view off,
                                   Vector2 size, Vector2 position, engine::ControllerRef controller) {
    GameObject* o = Node(parent, std::move(name), size, position);
    PictureOn(Fill(o, "On"), on);
    GameObject* offFace = Fill(o, "Off");
    PictureOn(offFace, off);
    // Both faces cover the same area, so only one should be active at a time; the switch starts
    // out showing "On".
    offFace->SetActive(false);
    o->AddComponent<engine::Animator>(std::move(controller));
    MakeButton(o);
    return o;
}

UiKit::GameObject* UiKit::Backdrop(GameObject* parent, float veil) {
    GameObject* backdrop = Fill(parent, "Backdrop");
    // The painted scenes are 4:3: the picture covers the screen and its top and bottom go past it.
    auto* picture = engine::AddGraphic<engine::Image>(*Node(backdrop, "Picture", {2600, 1950}));
    if (auto sprite = Skin::Picture("Level1/background")) {
        picture->SetSprite(sprite);
        // The element is already 4:3 (2600 by 1950), so filling it does not distort a 4:3 scene.
        picture->SetPreserveAspect(false);
    } else {
        picture->SetColor({0.45f, 0.32f, 0.22f, 1});
    }
    auto* overlay = engine::AddGraphic<engine::Image>(*Fill(backdrop, "Overlay"));
    overlay->SetColor({0.16f, 0.08f, 0.04f, veil});
    return backdrop;
}

}  // namespace game
