/*
 * Supplies the figures of a story with their animation controllers and teaches the prefab registry
 * how to build them. EmotionAnimator and PhoneAnimator find the animators by child position or
 * name, while EmotionsOf and Phone build the controllers whose state names the story plays.
 * RegisterTypes has to run before prefabs that name these components or controllers are loaded,
 * since that is how the names become known.
 */
#include "game/story/StoryCharacter.h"

#include <map>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/setup/AnimatorControllers.h"
#include "engine/render/Graphic.h"

namespace game {

namespace {

namespace f = engine::prefab_fields;
using engine::AnimatorController;
using engine::ClipBuilder;

// Figures are drawn at this many picture pixels per stage unit; their labels are sized in units.
constexpr float kPixelsPerUnit = 100;

engine::TextAnchor Anchor(const std::string& name) {
    // Built once on first use. A name missing from the map, a misspelt one included, gives
    // MiddleCenter.
    static const std::map<std::string, engine::TextAnchor> anchors = {
        {"UpperLeft", engine::TextAnchor::UpperLeft},     {"UpperCenter", engine::TextAnchor::UpperCenter},
        {"UpperRight", engine::TextAnchor::UpperRight},   {"MiddleLeft", engine::TextAnchor::MiddleLeft},
        {"MiddleCenter", engine::TextAnchor::MiddleCenter}, {"MiddleRight", engine::TextAnchor::MiddleRight},
        {"LowerLeft", engine::TextAnchor::LowerLeft},     {"LowerCenter", engine::TextAnchor::LowerCenter},
        {"LowerRight", engine::TextAnchor::LowerRight}};
    const auto found = anchors.find(name);
    return found == anchors.end() ? engine::TextAnchor::MiddleCenter : found->second;
}

engine::FontStyle Style(const std::string& name) {
    if (name == "Bold") return engine::FontStyle::Bold;
    if (name == "Italic") return engine::FontStyle::Italic;
    if (name == "BoldAndItalic") return engine::FontStyle::BoldAndItalic;
    return engine::FontStyle::Normal;
}

// A child with any other name counts as a face, so adding one to the emotions object also adds a
// state.
bool IsFace(const std::string& name) { return name != "Body" && name != "Front"; }

}  // namespace

// Null when the figure has no children or the first child has no animator, so callers must check.
engine::Animator* StoryCharacter::EmotionAnimator() const {
    engine::GameObject* o = gameObject();
    return o && o->childCount() > 0 ? o->GetChild(0)->GetComponent<engine::Animator>() : nullptr;
}

engine::Animator* StoryCharacter::PhoneAnimator() const {
    engine::GameObject* holder = gameObject() ? gameObject()->Find("TextHolder") : nullptr;
    return holder ? holder->GetComponent<engine::Animator>() : nullptr;
}

// The cache key is the ordered list of face names. The same faces in another order get a
// controller of their own, because the first face is the default state.
engine::ControllerRef StoryCharacter::EmotionsOf(const engine::GameObject& emotions) {
    std::vector<std::string> faces;
    for (int i = 0; i < emotions.childCount(); ++i)
        if (IsFace(emotions.GetChild(i)->name())) faces.push_back(emotions.GetChild(i)->name());
    // Figures with the same faces share one controller.
    static std::map<std::vector<std::string>, engine::ControllerRef> made;
    // A new key inserts an empty reference, which is filled in at the end; later insertions into
    // the map would not move it.
    engine::ControllerRef& controller = made[faces];
    if (controller) return controller;
    auto build = AnimatorController::Build();
    for (const std::string& state : faces) {
        ClipBuilder clip(0.1f);
        // Each clip sets the visibility of every face, so no state depends on the one before it.
        // With faces Happy and Sad, the state Sad keeps Happy off and Sad on.
        for (const std::string& face : faces) clip.Active(face, {{0, face == state}});
        build.State(state, clip);
    }
    // A figure without faces still gets one state, since the controller needs a default to name.
    if (faces.empty()) build.State("Default", ClipBuilder(0.1f));
    controller = build.Default(faces.empty() ? "Default" : faces.front()).Done();
    return controller;
}

engine::ControllerRef StoryCharacter::Phone() {
    static const engine::ControllerRef c = [] {
        ClipBuilder closed(0.1f), open(0.4f);
        closed.Active("ClosedScreen", {{0, true}}).Active("CharacterTextHolder", {{0, false}});
        open.Active("ClosedScreen", {{0, false}}).Active("CharacterTextHolder", {{0, true}});
        // The text holder pops open: it grows from 0.6 of its size to 1.05 at 0.25 seconds and
        // settles at full size at 0.4, the end of the clip.
        open.Scale("CharacterTextHolder", {{0, {0.6f, 0.6f, 1}}, {0.25f, {1.05f, 1.05f, 1}}, {0.4f, {1, 1, 1}}});
        return AnimatorController::Build().State("SMSDefault", closed).State("OpenSMS", open).Default("SMSDefault").Done();
    }();
    return c;
}

void StoryCharacter::RegisterTypes() {
    // Later calls do nothing, so more than one place may ask for the registration.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::PrefabRegistry::Register("StoryCharacter", [](engine::GameObject& o, const engine::PrefabComponent& c,
                                                          engine::PrefabContext&) {
        auto* figure = o.AddComponent<StoryCharacter>();
        figure->name = f::Text(c, "name").value_or(o.name());
        figure->scaleOnScene = f::Vec3(c, "scaleOnScene").value_or(engine::Vector3{1, 1, 1});
        return true;
    });
    // A label sized in stage units: laid out in picture pixels and scaled down to units, so its
    // font size reads as the picture's.
    engine::PrefabRegistry::Register("Text", [](engine::GameObject& o, const engine::PrefabComponent& c,
                                                engine::PrefabContext&) {
        auto* text = engine::AddGraphic<engine::Text>(o);
        text->SetFont(f::Text(c, "font").value_or("DejaVuSans"));
        text->SetFontStyle(Style(f::Text(c, "fontStyle").value_or("Normal")));
        text->SetFontSize(f::Int(c, "fontSize").value_or(28));
        if (auto colour = f::Colour(c, "color")) text->SetColor(*colour);
        text->SetAlignment(Anchor(f::Text(c, "alignment").value_or("MiddleCenter")));
        text->SetSupportRichText(f::Bool(c, "richText").value_or(true));
        text->SetRaycastTarget(false);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(o.transform())) {
            const engine::Vector2 size = f::Vec2(c, "size").value_or(engine::Vector2{1, 1});
            // A size of 2 by 1 units becomes a box of 200 by 100 pixels; the scale of one
            // hundredth below brings it back to 2 by 1 on the stage.
            rect->SetSizeDelta({size.x * kPixelsPerUnit, size.y * kPixelsPerUnit});
        }
        // The scale is divided and not replaced, so one already on the object is kept.
        const engine::Vector3 s = o.transform()->localScale();
        o.transform()->SetLocalScale({s.x / kPixelsPerUnit, s.y / kPixelsPerUnit, s.z});
        return true;
    });
    engine::AnimatorControllers::Register("StoryCharacter",
                                          AnimatorController::Build().State("Default", ClipBuilder(0.1f)).Done());
    engine::AnimatorControllers::Register("SmsPhone", Phone());
}

}  // namespace game
