#include "game/scenes/SplashSceneBuilder.h"

#include "engine/core/Engine.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/Preload.h"
#include "game/scenes/ModeIcons.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UiKit.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/StateServices.h"

namespace game {

void SplashSceneBuilder::Build(engine::Scene& scene) {
    GlobalVariables* blackboard = StateServices::AddBlackboard(scene);
    for (int mode = 0; mode <= GlobalVariables::kStoryMode; ++mode)
        blackboard->listOfGameplayIcons.push_back(ModeIcons::For(mode));
    StateServices::AddLanguageManager(scene);
    StateServices::AddSoundManager(scene);
    StateServices::AddContentManager(scene);
    StateServices::AddAdBridge(scene);
    StateServices::AddLoadingCover(scene);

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
