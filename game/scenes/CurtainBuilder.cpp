/*
 * Assembles the loading curtain from back to front: a clear sheet that catches presses, the two
 * halves, the crest, and for a level the two words. The animator goes on the curtain and the
 * LoadingControler on the holder above it, which is the object returned and the one Controler
 * expects. The child names are a contract with whatever looks them up, so they should change only
 * together with it.
 */
#include "game/scenes/CurtainBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/UiKit.h"
#include "game/state/LanguageManager.h"
#include "game/state/LoadingControler.h"

namespace game {

namespace {

constexpr engine::Color kCurtainRed{0.48f, 0.08f, 0.11f, 1};

// Builds one half, with side -1 for left and 1 for right. Its middle lies half its width from the
// centre, so the two halves meet at the centre line.
void Half(engine::GameObject* curtain, const char* name, const char* skin, float side) {
    const float w = ScreenAnimations::kCurtainHalfWidth;
    engine::GameObject* half = UiKit::Node(curtain, name, {w, 1080}, {side * w / 2, 0});
    // Wide screens: the cloth goes on past the picture's outer edge.
    UiKit::Solid(half, "Cloth", kCurtainRed, {900, 1080}, {side * (w / 2 + 440), 0});
    // Added after the cloth so that it covers the overlap: the cloth is 900 wide and centred 440
    // past the picture's edge, so it starts 10 units inside that edge and leaves no seam.
    UiKit::PictureOn(UiKit::Fill(half, "Picture"), skin);
}

}  // namespace

engine::GameObject* CurtainBuilder::Build(engine::GameObject* parent, engine::ControllerRef controller, bool readyGo) {
    engine::GameObject* holder = UiKit::Fill(parent, "LoadingHolder");
    // Made first, to be the holder's first child.
    engine::GameObject* curtain = UiKit::Fill(holder, "Curtain");
    // It takes every press while it is down.
    engine::AddGraphic<engine::Image>(*curtain)->SetColor(engine::Color::Clear());
    Half(curtain, "Left", "curtain_left", -1);
    Half(curtain, "Right", "curtain_right", 1);
    engine::GameObject* crest = UiKit::Node(curtain, "Crest", {700, 700}, {0, 0});
    crest->AddComponent<engine::CanvasGroup>();
    engine::GameObject* icons = UiKit::Node(crest, "IconHolder", {200, 200}, {0, 40});
    // Enlarges the icon, whatever its own size: the 200-unit holder shows as 280.
    icons->transform()->SetLocalScale({1.4f, 1.4f, 1});
    engine::Text* name = UiKit::Label(crest, "ModeName", "", {600, 84}, {0, -255}, 46, UiKit::kInk);
    name->gameObject()->SetTag("UpperCase");
    if (readyGo) {
        // Each word on a ribbon of its own, so it reads over any picture.
        auto word = [curtain](const char* wordName, const std::string& text, float width) {
            engine::GameObject* o = UiKit::Sliced(curtain, wordName, "ribbon", {width, 200}, {0, 40});
            // The text is 320 narrower than its ribbon, which keeps it off the ribbon's ends: 680
            // for "Ready" and 440 for "Go".
            engine::GameObject* label = UiKit::Node(o, "Text", {width - 320, 130}, {0, 14});
            UiKit::LabelOn(label, "", 104, UiKit::kCream);
            label->SetTag("UpperCase");
            label->GetComponent<engine::Text>()->SetText(text);
        };
        // An empty translation falls back to English.
        word("Ready", LanguageManager::texts.ready.empty() ? "Ready?" : LanguageManager::texts.ready, 1000);
        word("Go", LanguageManager::texts.go.empty() ? "Go!" : LanguageManager::texts.go, 760);
    }
    if (controller) {
        // The controller is moved away here, so it must not be used below this point.
        curtain->AddComponent<engine::Animator>(std::move(controller));
    } else {
        // A curtain without animations stays closed.
        UiKit::RectOf(curtain->Find("Left"))->SetAnchoredPosition({-ScreenAnimations::kCurtainHalfWidth / 2, 0});
        UiKit::RectOf(curtain->Find("Right"))->SetAnchoredPosition({ScreenAnimations::kCurtainHalfWidth / 2, 0});
    }
    auto* controler = holder->AddComponent<LoadingControler>();
    // The controler gets its icon place and name label directly, so both have to be built by now.
    controler->gameplayIconHolder = icons->transform();
    controler->gameplayTypeText = name;
    return holder;
}

// Looks on the holder itself, not its children; a null holder gives null.
LoadingControler* CurtainBuilder::Controler(engine::GameObject* holder) {
    return holder ? holder->GetComponent<LoadingControler>() : nullptr;
}

}  // namespace game
