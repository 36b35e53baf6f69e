#include "game/scenes/LoadingSceneBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/CurtainBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/Skin.h"
#include "game/scenes/UiKit.h"
#include "game/state/LanguageManager.h"
#include "game/state/LoadingScene.h"

namespace game {

void LoadingSceneBuilder::Build(engine::Scene& scene) {
    // The loading scene leads to a level, which shows none of the menus' full-screen pictures:
    // they go now, gone before the level reads its own, and the menu decodes them again when it
    // comes back.
    Skin::ForgetPictures();
    SceneKit::MainCamera(scene, {0.20f, 0.05f, 0.07f, 1});
    engine::Canvas* canvas = SceneKit::RootCanvas(scene, "Canvas");
    engine::GameObject* root = UiKit::Fill(canvas->gameObject(), "LoadingScreen");

    // The curtain stays closed here: the previous scene closed it and the next one opens it.
    engine::GameObject* holder = CurtainBuilder::Build(root, nullptr, false);

    engine::GameObject* tip = UiKit::Sliced(root, "TipHolder", "panel_dark", {1500, 170}, {0, 0}, {0.5f, 1});
    UiKit::RectOf(tip)->SetPivot({0.5f, 1});
    UiKit::RectOf(tip)->SetAnchoredPosition({0, -24});
    engine::GameObject* tipArea = UiKit::Fill(tip, "TipText", 36);
    engine::Text* tipText = UiKit::LabelOn(tipArea, "", 40, UiKit::kCream);
    tipArea->SetTag("UpperCase");

    engine::GameObject* bar = UiKit::Node(root, "BarHolder", {960, 120}, {0, -400});
    bar->AddComponent<engine::CanvasGroup>();
    UiKit::Sliced(bar, "Frame", "loading_bar_frame", {960, 72});
    engine::GameObject* fillArea = UiKit::Node(bar, "FillArea", {936, 46});
    engine::Image* fill = UiKit::FillsFromLeft(UiKit::PictureOn(UiKit::Fill(fillArea, "Fill"), "loading_bar_fill"));
    engine::Text* percent = UiKit::Label(bar, "Percentage", "0%", {300, 60}, {0, 0}, 34, UiKit::kCream);

    engine::Animator* animator = root->AddComponent<engine::Animator>(ScreenAnimations::LoadingScreen());
    auto* loading = root->AddComponent<LoadingScene>();
    loading->tipsTextHolder = tipText;
    loading->loadingAnimator = animator;
    loading->fakeLoadingProgressBar = fill;
    loading->percentageText = percent;
    loading->loadingControler = CurtainBuilder::Controler(holder);
    SceneKit::Events(scene);
}

}  // namespace game
