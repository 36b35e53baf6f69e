#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/setup/PictureDecoding.h"
#include "game/state/LoadingControler.h"

namespace game {

// The driver of the scene "LoadingScene", which every change between the menu and a level passes
// through: a tip, the mode's icon and name, and a bar that fills over a fixed 6 s while
// GlobalVariables::state.selection.sceneToLoad loads in the background. The next scene becomes active after the
// departing animation (0.8 s), so 6.8 s after this scene was created, or when its load finishes
// if that takes longer.
class LoadingScene : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kBarSeconds = 6.0f;
    static constexpr float kDepartSeconds = 0.8f;
    static constexpr float kFillStep = 0.01f;
    static constexpr float kFillInterval = 0.05f;
    static constexpr const char* kArriving = "LoadingTransitionTipsArriving";
    static constexpr const char* kDeparting = "LoadingTransitionTipsDeparting";
    // Where an empty or unknown scene name leads: the player is never left on the loading screen.
    static constexpr const char* kFallbackScene = "MainMenu";

    // ---- Set with the scene.
    engine::Ref<engine::Text> tipsTextHolder;
    engine::Ref<engine::Animator> loadingAnimator;
    engine::Ref<engine::Image> fakeLoadingProgressBar;
    engine::Ref<engine::Text> percentageText;
    engine::Ref<LoadingControler> loadingControler;

    // The background load of the next scene, held until the departing animation is over.
    std::shared_ptr<engine::AsyncOperation> async;
    // The next level's pictures, decoded on worker threads while the bar fills, so that the
    // level is ready soon after it is let in; in the cache before it is.
    std::unique_ptr<engine::PictureDecoding> pictures;

    engine::Routine LoadLevelAfterDelay(float delay);
    engine::Routine FakeProgressBarFill();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadNextScene();
    void SetBar(float fill);
    void HandOverPictures();

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kFakeProgressBarFill =
        engine::Named("FakeProgressBarFill", &LoadingScene::FakeProgressBarFill);
    static constexpr auto kLoadLevelAfterDelay =
        engine::Named("LoadLevelAfterDelay", &LoadingScene::LoadLevelAfterDelay);
};

}  // namespace game
