#include "game/scenes/SplashSceneBuilder.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/render/Text.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/Preload.h"
#include "game/scenes/ModeIcons.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UiKit.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/SaveNotice.h"
#include "game/state/StateServices.h"

namespace game {

namespace {

// The notice that a save did not reach the disk: a dark strip at the top of the screen, over
// every scene's interface but under the loading cover, that no tap can land on.
void AddSaveNotice(engine::Scene& scene) {
    constexpr int kAboveScenes = 29000;
    engine::Canvas* canvas = SceneKit::RootCanvas(scene, "SaveNotice", kAboveScenes);
    engine::GameObject* holder = canvas->gameObject();
    engine::GameObject* panel = UiKit::Sliced(holder, "Panel", "panel_dark", {1400, 120}, {0, -90}, {0.5f, 1});
    engine::Text* label = UiKit::Label(panel, "Text", SaveNotice::kText, {1340, 90}, {0, 0}, 32, UiKit::kCream,
                                       engine::TextAnchor::MiddleCenter, false);
    std::vector<engine::Graphic*> graphics;
    panel->GetComponentsInChildren(graphics, true);
    for (engine::Graphic* g : graphics) g->SetRaycastTarget(false);
    auto* notice = holder->AddComponent<SaveNotice>();
    notice->label = label;
}

}  // namespace

void SplashSceneBuilder::Build(engine::Scene& scene) {
    GlobalVariables* blackboard = StateServices::AddBlackboard(scene);
    for (int mode = 0; mode <= GlobalVariables::kStoryMode; ++mode)
        blackboard->listOfGameplayIcons.push_back(ModeIcons::For(mode));
    StateServices::AddLanguageManager(scene);
    StateServices::AddSoundManager(scene);
    StateServices::AddContentManager(scene);
    StateServices::AddAdBridge(scene);
    StateServices::AddLoadingCover(scene);
    AddSaveNotice(scene);

    SceneKit::MainCamera(scene, {0.16f, 0.09f, 0.06f, 1});
    engine::Canvas* canvas = SceneKit::RootCanvas(scene, "Canvas");
    engine::GameObject* screen = UiKit::Fill(canvas->gameObject(), "SplashScreen");
    UiKit::Backdrop(screen, 0.55f);
    UiKit::Picture(screen, "Logo", "logo", {1100, 477}, {0, 120});
    engine::GameObject* loading = UiKit::Node(canvas->gameObject(), "Loading", {900, 72}, {0, -300});
    UiKit::Slices(loading, "loading_bar_frame");
    // The splash screen's bar, found by its path "Loading/Loading".
    engine::GameObject* bar = UiKit::Node(loading, "Loading", {876, 46});
    UiKit::FillsFromLeft(UiKit::PictureOn(bar, "loading_bar_fill"));
    // The catalogue loader outlives the splash: the menu's more-games screens read its lists.
    scene.CreateObject("CrossPromotion")->AddComponent<CrossPromotion>();
    scene.CreateObject("Preload")->AddComponent<Preload>();
    SceneKit::Events(scene);
}

}  // namespace game
