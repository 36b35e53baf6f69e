/*
 * Assembles everything a story scene needs on screen and wires it to one StoryManager. The figures
 * and the dim behind them go on a canvas of their own, while text boxes, tap area and answers go
 * under the story panel, where creation order decides what lies on top. Small functions make each
 * piece with its animator, whose clips reach children by name, so renaming a "Holder" breaks its
 * animation. Build then hands labels, holders and templates to the manager, which is added to the
 * story panel's parent.
 */
#include "game/scenes/StoryStageBuilder.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WidthFit.h"
#include "game/story/ChoiceButton.h"
#include "game/story/StoryCharacter.h"
#include "game/story/StoryManager.h"
#include "game/story/StorySoundManager.h"

namespace game {

namespace {

using engine::AnimatorController;
using engine::ClipBuilder;
using engine::ControllerRef;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using K = UiKit;

constexpr engine::Color kSpeech{0.33f, 0.19f, 0.10f, 1};
constexpr engine::Color kThought{0.36f, 0.30f, 0.42f, 1};
// Seconds for a box or answer panel to open or close, and for a figure to slide. Keys are written
// as fractions of these, so a new length keeps the shape of the motion.
constexpr float kBox = 0.3f, kSlide = 0.4f;
constexpr float kHiddenDepth = -1100;  // a place's figure waits below the screen

// Keys the alpha of a CanvasGroup, so the object faded must have one: boxes, answer dims and
// answer panels get theirs from Group.
ClipBuilder& Fade(ClipBuilder& clip, std::string_view path, std::vector<engine::Keyframe<float>> keys) {
    return clip.Float(path, "CanvasGroup", "alpha", keys);
}

// An even scale in x and y, with z left at 1.
Vector3 S(float s) { return {s, s, 1}; }

engine::Animator* Animate(GameObject* o, ControllerRef controller) {
    return o->AddComponent<engine::Animator>(std::move(controller));
}

// A text box: closed until "ShowText", back with "HideText".
ControllerRef TextBox() {
    // Built at the first call and shared by every text box after that; the clips hold no state of
    // a single box.
    static const ControllerRef c = [] {
        ClipBuilder closed(0.1f), show(kBox), hide(kBox);
        Fade(closed, "", {{0, 0}});
        Fade(show, "", {{0, 0}, {kBox, 1}});
        // The box overshoots a little before it settles: 0.85 at the start, 1.03 at 0.3 * 0.7 =
        // 0.21 s, and 1 at 0.3 s.
        show.Scale("", {{0, S(0.85f)}, {kBox * 0.7f, S(1.03f)}, {kBox, S(1)}});
        Fade(hide, "", {{0, 1}, {kBox, 0}});
        hide.Scale("", {{0, S(1)}, {kBox, S(0.9f)}});
        return AnimatorController::Build().State("Closed", closed).State("ShowText", show).State("HideText", hide)
            .Default("Closed").Done();
    }();
    return c;
}

// A place's panel slides its holder up into view and down out of it.
ControllerRef Place() {
    static const ControllerRef c = [] {
        ClipBuilder hidden(0.1f), show(kSlide), hide(kSlide);
        hidden.AnchoredPosition("Holder", {{0, {0, kHiddenDepth}}});
        // The figure rises from 1100 below, passes its place by 30 at 0.4 * 0.75 = 0.3 s and drops
        // back to 0 at 0.4 s. Only the position is keyed, so the holder's scale is left alone.
        show.AnchoredPosition("Holder", {{0, {0, kHiddenDepth}}, {kSlide * 0.75f, {0, 30}}, {kSlide, {0, 0}}});
        hide.AnchoredPosition("Holder", {{0, {0, 0}}, {kSlide, {0, kHiddenDepth}}});
        return AnimatorController::Build().State("Hidden", hidden).State("Show", show).State("Hide", hide)
            .Default("Hidden").Done();
    }();
    return c;
}

// A dimming layer: "Show"/"Hide", or the answers' "BGShow"/"BGHide".
ControllerRef Dim(const char* show, const char* hide) {
    // No static here, unlike the other controllers: the state names come from the caller, and a
    // cached one would keep the names of the first call.
    ClipBuilder hidden(0.1f), in(0.5f), out(0.5f);
    Fade(hidden, "", {{0, 0}});
    Fade(in, "", {{0, 0}, {0.5f, 1}});
    Fade(out, "", {{0, 1}, {0.5f, 0}});
    return AnimatorController::Build().State("Hidden", hidden).State(show, in).State(hide, out).Default("Hidden").Done();
}

// The stage's dim: "Show" and "Hide" on its sprite.
ControllerRef SpriteDim() {
    static const ControllerRef c = [] {
        // Both clips meet at this alpha, so a hide that follows a finished show starts without a
        // jump. The clips set the sprite's alpha itself, which makes this the full strength of the
        // dim.
        constexpr float kShade = 0.4f;
        ClipBuilder hidden(0.1f), in(0.5f), out(0.5f);
        hidden.Alpha("", "SpriteRenderer", {{0, 0}});
        in.Alpha("", "SpriteRenderer", {{0, 0}, {0.5f, kShade}});
        out.Alpha("", "SpriteRenderer", {{0, kShade}, {0.5f, 0}});
        return AnimatorController::Build().State("Hidden", hidden).State("Show", in).State("Hide", out).Default("Hidden").Done();
    }();
    return c;
}

// The answer panel: its holder is off while hidden, so no hidden button takes a press.
ControllerRef AnswerPanel() {
    static const ControllerRef c = [] {
        ClipBuilder hidden(0.1f), show(kBox), hide(kBox);
        Fade(hidden, "", {{0, 0}});
        hidden.Active("Holder", {{0, false}});
        // Needed at time 0, because the hidden state has switched the holder off and the fade
        // would otherwise show an empty panel.
        show.Active("Holder", {{0, true}});
        Fade(show, "", {{0, 0}, {kBox, 1}});
        show.Scale("", {{0, S(0.9f)}, {kBox, S(1)}});
        Fade(hide, "", {{0, 1}, {kBox, 0}});
        // The holder stays on for the whole fade and goes off at its end, at 0.3 s. Switching it
        // off at the start would make the answers vanish at once.
        hide.Active("Holder", {{0, true}, {kBox, false}});
        return AnimatorController::Build().State("Hidden", hidden).State("ShowChoices", show).State("HideChoices", hide)
            .Default("Hidden").Done();
    }();
    return c;
}

// The chosen answer swells to 1.08 of its size at 0.2 s and is back to 1 at 0.5 s. The idle state
// plays an empty clip, so it moves nothing.
ControllerRef ChosenAnswer() {
    static const ControllerRef c = [] {
        ClipBuilder chosen(0.5f);
        chosen.Scale("", {{0, S(1)}, {0.2f, S(1.08f)}, {0.5f, S(1)}});
        return AnimatorController::Build().State("Idle", ClipBuilder(0.1f)).State("ChoiceSelected", chosen)
            .Default("Idle").Done();
    }();
    return c;
}

// Gives back the same object, so that it can wrap the call that makes it.
GameObject* Group(GameObject* o) {
    o->AddComponent<engine::CanvasGroup>();
    return o;
}

// A speech bubble or thought cloud: box (animated) > content > label, and its name tag.
struct Box {
    // Both labels belong to the scene; the struct only carries them to Build, which passes them to
    // the manager.
    engine::Text* text = nullptr;
    engine::Text* name = nullptr;
};

// "right" tells where the speaker stands, not the box: for a speaker on the right the box moves
// 330 left of the middle, and its name tag sits 340 to the right, on the speaker's side.
Box SpeechBubble(GameObject* parent, const char* name, bool right) {
    GameObject* box = Group(K::Node(parent, name, {1150, 300}, {right ? -330.0f : 330.0f, 200}, {0.5f, 0}));
    Animate(box, TextBox());
    GameObject* art = K::Sliced(box, "Background", "speech_bubble", {1150, 300});
    // Only the art is flipped. The text and the name tag are its siblings, not its children, so
    // they stay readable.
    if (right) art->transform()->SetLocalScale({-1, 1, 1});  // the tail points at the speaker
    GameObject* content = K::Node(box, "Content", {1010, 190}, {20, 10});
    Box made;
    made.text = K::Label(content, "Text", "", {1010, 190}, {0, 0}, 40, kSpeech, engine::TextAnchor::MiddleLeft, false);
    GameObject* tag = K::Sliced(box, "NameTag", "panel_dark", {360, 76}, {right ? 340.0f : -340.0f, 160});
    made.name = K::Label(tag, "Text", "", {320, 60}, {0, 0}, 34, K::kCream);
    return made;
}

// Follows the same rule for "right" as the speech bubble, but the name tag stays in the middle.
Box ThoughtCloud(GameObject* parent, const char* name, bool right) {
    GameObject* box = Group(K::Node(parent, name, {780, 600}, {right ? -230.0f : 230.0f, 420}, {0.5f, 0}));
    Animate(box, TextBox());
    GameObject* art = K::Picture(box, "Background", "thought_cloud", {780, 600})->gameObject();
    if (right) art->transform()->SetLocalScale({-1, 1, 1});
    // The cloud's own text area, mirrored with it.
    GameObject* content = K::Node(box, "Content", {540, 280}, {right ? -8.0f : 8.0f, 68});
    Box made;
    made.text = K::Label(content, "Text", "", {540, 280}, {0, 0}, 34, kThought, engine::TextAnchor::MiddleCenter, false);
    made.text->SetFontStyle(engine::FontStyle::Italic);
    GameObject* tag = K::Sliced(box, "NameTag", "panel_dark", {330, 70}, {0, 300});
    made.name = K::Label(tag, "Text", "", {300, 56}, {0, 0}, 30, K::kCream);
    return made;
}

// One place on the stage: the panel (animated) and its holder, in stage units.
GameObject* StagePlace(GameObject* stage, const char* name, Vector2 at, Vector2 anchor) {
    GameObject* panel = K::Node(stage, std::string(name) + "Panel", {10, 10}, at, anchor);
    Animate(panel, Place());
    // Starts where the hidden state keeps it, so the figure is out of view even before the
    // animator has played a frame.
    GameObject* holder = K::Node(panel, "Holder", {10, 10}, {0, kHiddenDepth});
    // The scale sits on the holder that is returned, so whatever is placed in it is scaled too,
    // while the panel around it keeps its own scale.
    holder->transform()->SetLocalScale({StoryStageBuilder::kFigureScale, StoryStageBuilder::kFigureScale, 1});
    return holder;
}

engine::TemplateRef ChoiceTemplate() {
    auto made = std::make_shared<engine::Template>(engine::Template{"Choice", [](GameObject& root) {
        // The builder runs on the root of an instance. The size matters because the answer column
        // leaves its children's sizes alone.
        if (auto* r = K::RectOf(&root)) r->SetSizeDelta({860, 118});
        GameObject* background = K::Sliced(&root, "ChoiceBackground", "button_cream", {860, 118});
        engine::Image* fill = K::Picture(background, "ChoiceFillImage", "bonus_bar_fill", {800, 70}, {0, 8});
        K::FillsFromLeft(fill, 0);
        fill->SetColor({1, 1, 1, 0.55f});
        // The fill, label and price lie over the button's background; with raycasts off they do
        // not catch the press meant for it.
        fill->SetRaycastTarget(false);
        K::Label(&root, "Text", "", {700, 84}, {0, 8}, 38, K::kInk)->SetRaycastTarget(false);
        GameObject* price = K::Node(&root, "PriceHolder", {150, 70}, {350, 8});
        K::Picture(price, "Coin", "coin", {56, 56}, {-36, 0})->SetRaycastTarget(false);
        K::Label(price, "Text", "", {80, 56}, {28, 0}, 34, K::kGold)->SetRaycastTarget(false);
        // Starts hidden, so an answer shows a price only after something switches this holder on.
        price->SetActive(false);
        Animate(&root, ChosenAnswer());
        root.AddComponent<ChoiceButton>();
    }});
    // The root must be made with a RectTransform: the size set in the builder and the column that
    // places the answers both work on one.
    made->makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    return made;
}

// A question is only a panel with a label: it has no button and no animator, and it is taller than
// an answer, 150 against 118.
engine::TemplateRef QuestionTemplate() {
    auto made = std::make_shared<engine::Template>(engine::Template{"Question", [](GameObject& root) {
        if (auto* r = K::RectOf(&root)) r->SetSizeDelta({900, 150});
        K::Sliced(&root, "Background", "panel_dark", {900, 150});
        K::Label(&root, "Text", "", {840, 120}, {0, 0}, 36, K::kCream, engine::TextAnchor::MiddleCenter, false)
            ->SetRaycastTarget(false);
    }});
    made->makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    return made;
}

// The answers of one side, beside the speaker: the dim behind them, the panel and its holder.
GameObject* Answers(GameObject* parent, const char* name, float x) {
    // The root fills the screen and holds two layers, the dim first so that it lies under the
    // answers. The inner holder is what the caller gets, to put the question and answers in.
    GameObject* root = K::Fill(parent, name);
    engine::Image* dim = K::Solid(root, "ChoicesTransparentBG", {0.08f, 0.05f, 0.03f, 0.45f}, {0, 0});
    K::Stretch(dim->gameObject());
    // The dim covers the whole screen and stays there while faded out, so as a raycast target it
    // would keep taps from the tap area below it.
    dim->SetRaycastTarget(false);
    Animate(Group(dim->gameObject()), Dim("BGShow", "BGHide"));
    // Beside the speaker at 16:9; on narrower screens it comes in towards the middle, smaller.
    GameObject* fit = K::Fill(root, "Fit");
    // The fitting is on this object and not on the root, so the dim beside it still covers the
    // full screen when the answers shrink.
    fit->AddComponent<WidthFit>();
    GameObject* panel = Group(K::Node(fit, "AnswerPanel", {920, 820}, {x, 40}));
    Animate(panel, AnswerPanel());
    GameObject* holder = K::Node(panel, "Holder", {920, 820});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    // With size control and expansion off, the children keep their own heights. A question and
    // three answers take 150 + 3 * 118 + 3 * 18 = 558 of the 820 available.
    column->SetSpacing(18);
    column->SetChildAlignment(engine::ChildAlignment::MiddleCenter);
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    // Matches the animator's first state, so no answer can be pressed before that state has
    // played.
    holder->SetActive(false);
    return holder;
}

// The resource name also names the child object. If the file is not found or does not load, the
// source is still returned, only without a clip.
engine::AudioSource* Sound(GameObject* parent, const char* resource) {
    auto* source = parent->CreateChild(resource)->AddComponent<engine::AudioSource>();
    if (const auto path = engine::Resources::ResolvePath(resource))
        if (auto clip = engine::AudioClip::Load(path->string())) source->SetClip(std::move(clip));
    return source;
}

}  // namespace

// The story panel must already have a parent, since the manager and the sounds are added there.
// The returned manager belongs to that object, not to the caller.
StoryManager* StoryStageBuilder::Build(engine::Scene& scene, GameObject* storyPanel, engine::Camera& mainCamera) {
    StoryCharacter::RegisterTypes();
    // A camera that already has an animator keeps it. The moves are made from the orthographic
    // size at this moment, so the size has to be set before Build is called.
    if (!mainCamera.gameObject()->GetComponent<engine::Animator>())
        Animate(mainCamera.gameObject(), StoryManager::CameraMoves(mainCamera.orthographicSize()));

    // The figures: on a canvas in front of the main camera, so they keep their place on the
    // screen while the camera moves over the picture.
    engine::Canvas* stageCanvas = SceneKit::RootCanvas(scene, "StoryStage", 1);
    stageCanvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    stageCanvas->SetPlaneDistance(5);
    GameObject* stage = stageCanvas->gameObject();
    GameObject* left = StagePlace(stage, "LeftCharacter", {-kSideX, 0}, {0.5f, 0});
    GameObject* right = StagePlace(stage, "RightCharacter", {kSideX, 0}, {0.5f, 0});
    GameObject* middle = StagePlace(stage, "MiddleCharacter", {0, kMiddleY}, {0.5f, 0});

    // The dim over the picture and under the figures: a sprite on the figures' layer, below them.
    GameObject* dim = K::Node(stage, "TransparentBackground", {10, 10});
    // The dim is made after the three places, so it has to be moved to the front of the sibling
    // list to be drawn before them.
    dim->SetSiblingIndex(0);
    auto* shade = dim->AddComponent<engine::SpriteRenderer>();
    const std::shared_ptr<engine::Texture>& white = engine::Texture::White();
    shade->SetSprite(engine::Sprite::FromTexture(white, 1));
    // The alpha starts at 0 and is then driven by the dim's animator; the colour stays as given
    // here.
    shade->SetColor({0.08f, 0.05f, 0.03f, 0});
    shade->SetSortingLayerName("Front");
    shade->SetSortingOrder(0);
    // A little past the widest screen, and no further: every pixel of it is drawn each frame.
    dim->transform()->SetLocalScale({3600.0f / static_cast<float>(white->width()), 1300.0f / static_cast<float>(white->height()), 1});
    engine::Animator* dimAnimator = Animate(dim, SpriteDim());

    // Over everything: the boxes, the tap area, and the answers above it.

    // Laid out for 16:9: on narrower screens the boxes shrink together towards the bottom middle,
    // or the narration box would lose its sides and a speech bubble run off the screen.
    GameObject* boxes = K::Fill(storyPanel, "TextBoxes");
    K::RectOf(boxes)->SetPivot({0.5f, 0});
    boxes->AddComponent<WidthFit>();
    const Box leftSpeech = SpeechBubble(boxes, "LeftSpeech", false);
    const Box rightSpeech = SpeechBubble(boxes, "RightSpeech", true);
    const Box leftCloud = ThoughtCloud(boxes, "LeftCloud", false);
    const Box rightCloud = ThoughtCloud(boxes, "RightCloud", true);
    // The narration box has no name tag, as nobody on the stage is speaking. Its height of 60 +
    // 125 is a gap of 60 plus half of the box's 250, which leaves the lower edge 60 above the
    // bottom.
    GameObject* middleBox = Group(K::Node(boxes, "MiddleBox", {1500, 250}, {0, 60 + 125}, {0.5f, 0}));
    Animate(middleBox, TextBox());
    K::Sliced(middleBox, "Background", "panel_popup", {1500, 250});
    GameObject* middleContent = K::Node(middleBox, "Content", {1340, 170});
    engine::Text* middleText = K::Label(middleContent, "Text", "", {1340, 170}, {0, 0}, 40, kSpeech,
                                        engine::TextAnchor::MiddleCenter, false);
    middleText->SetFontStyle(engine::FontStyle::Italic);

    // Made after the boxes and before the answers on purpose: it takes taps anywhere on the text,
    // yet an answer above it gets its own press. Made last, it would cover the answers.
    GameObject* tapObject = K::Fill(storyPanel, "TapArea");
    engine::Image* tapImage = K::PictureOn(tapObject, "");
    // Fully clear, but still an image, which gives the button a surface to be tapped on.
    tapImage->SetColor({0, 0, 0, 0});
    auto* tap = tapObject->AddComponent<engine::Button>();

    // The offset is on the far side from the speaker's edge: answers to the left figure stand 420
    // right of the middle, and those to the right figure 420 left.
    GameObject* leftChoices = Answers(storyPanel, "LeftAnswers", 420);
    GameObject* rightChoices = Answers(storyPanel, "RightAnswers", -420);

    GameObject* canvasObject = storyPanel->parent();
    auto* player = canvasObject->AddComponent<StoryManager>();
    player->leftCharacterHolder = left;
    player->rightCharacterHolder = right;
    player->middleCharacterHolder = middle;
    // Speech and thought have separate labels on each side, so all four pairs of text and name
    // must be set, along with the narration text.
    player->leftCharacterText = leftSpeech.text;
    player->rightCharacterText = rightSpeech.text;
    player->leftCharacterNameHolder = leftSpeech.name;
    player->rightCharacterNameHolder = rightSpeech.name;
    player->leftCharacterCloudText = leftCloud.text;
    player->rightCharacterCloudText = rightCloud.text;
    player->leftCharacterCloudNameHolder = leftCloud.name;
    player->rightCharacterCloudNameHolder = rightCloud.name;
    player->middleCharacterText = middleText;
    player->leftCharacterChoicesHolder = leftChoices;
    player->rightCharacterChoicesHolder = rightChoices;
    player->transparentBackgroundAnimator = dimAnimator;
    player->tapArea = tapObject;
    player->stageRoot = stage;
    player->choicePrefab = ChoiceTemplate();
    player->questionPrefab = QuestionTemplate();
    // The listener holds a Ref and not the bare pointer, so a tap that comes after the manager is
    // gone finds null and does nothing.
    engine::Ref<StoryManager> target = player;
    tap->onClick().AddListener([target] {
        if (StoryManager* p = target.get()) p->ShowFullText();
    });

    auto* sounds = canvasObject->AddComponent<StorySoundManager>();
    sounds->clickSound = Sound(canvasObject, "Sounds/ButtonClick");
    sounds->choiceSelectedSound = Sound(canvasObject, "Sounds/Correct");
    return player;
}

}  // namespace game
