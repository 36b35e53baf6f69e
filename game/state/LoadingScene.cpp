/*
 * Runs two timelines side by side: Awake starts the timed bar, and Start begins the background
 * load of the next scene. They meet in `async`, whose activation LoadNextScene holds back and
 * LoadLevelAfterDelay releases after the departing animation. `pictures` is shared too: whichever
 * routine gets there first hands it over and clears it.
 */
#include "game/state/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelPicture.h"
#include "game/state/TipsManager.h"

namespace game {

const engine::ClassTable& LoadingScene::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kLoadLevelAfterDelay)
                                  .Coroutine(kFakeProgressBarFill);
    return table;
}

void LoadingScene::Awake() {
    GlobalVariables* blackboard = GlobalVariables::globalVariables.get();
    TipsManager* tipsManager = blackboard ? blackboard->GetComponent<TipsManager>() : nullptr;
    const std::string shown = tipsManager ? tipsManager->GetTip() : std::string();
    if (tipsTextHolder) tipsTextHolder->SetText(shown);
    if (loadingControler) loadingControler->SetGameplayIconAndText();
    if (loadingAnimator) loadingAnimator->Play(kArriving);
    StartCoroutine(kLoadLevelAfterDelay, kBarSeconds);
}

void LoadingScene::Start() { StartCoroutine(LoadNextScene()); }

void LoadingScene::OnDestroy() {
    // Left before the level was let in (the game closed): the workers stop, nothing is kept.
    pictures.reset();
}

void LoadingScene::HandOverPictures() {
    // Both routines may call this, so the second call finds the pointer empty and does nothing.
    if (!pictures) return;
    pictures->Finish();
    pictures.reset();
}

engine::Routine LoadingScene::LoadNextScene() {
    engine::Engine& engine = engine::Engine::Current();
    std::string next = GlobalVariables::state.selection.sceneToLoad;
    if (next.empty()) {
        engine::Log::Warning(std::string("No scene to load after the loading screen: going to ") + kFallbackScene);
        next = kFallbackScene;
    }
    async = engine.LoadSceneAsync(next);
    // A failure is already known when LoadSceneAsync returns. The fallback is tried only if it
    // wasn't the scene that just failed, so there is one retry at most.
    if (async->failed && next != kFallbackScene) {
        engine::Log::Warning("Can't load scene " + next + " (" + async->error + "): going to " + kFallbackScene);
        async = engine.LoadSceneAsync(kFallbackScene);
    }
    if (async->failed) {
        engine::Log::Error("The loading screen has nowhere to go: " + async->error);
        co_return;
    }
    // Set before the routine first waits; otherwise a quick load could bring in the next scene
    // while the bar is still filling.
    async->allowSceneActivation = false;
    if (next == AssetBundleManager::kLevelScene) pictures = DecodeChosenLevelPictureAhead();
    while (async && !async->isDone) {
        if (pictures && pictures->done()) HandOverPictures();
        co_await engine::NextFrame{};
    }
}

void LoadingScene::SetBar(float fill) {
    if (fakeLoadingProgressBar) fakeLoadingProgressBar->SetFillAmount(fill);
}

engine::Routine LoadingScene::LoadLevelAfterDelay(float delay) {
    StartCoroutine(kFakeProgressBarFill);
    co_await engine::WaitForSeconds{delay};
    // Stopped before the bar is set to full, or a late step could write a lower value over it.
    // From empty, about 100 steps of 0.05 s take at least 5 s, but slow frames can stretch that
    // past the 6 s delay.
    StopCoroutine(kFakeProgressBarFill);
    SetBar(1);
    if (percentageText) percentageText->SetText("100%");
    if (loadingAnimator) loadingAnimator->Play(kDeparting);
    co_await engine::WaitForSeconds{kDepartSeconds};
    // Comes before the activation, so that the level doesn't start ahead of its pictures.
    HandOverPictures();
    if (async) async->allowSceneActivation = true;
}

engine::Routine LoadingScene::FakeProgressBarFill() {
    if (!fakeLoadingProgressBar) co_return;
    while (fakeLoadingProgressBar && fakeLoadingProgressBar->fillAmount() < 1) {
        const float fill = fakeLoadingProgressBar->fillAmount() + kFillStep;
        SetBar(fill);
        if (percentageText) percentageText->SetText(std::to_string(static_cast<int>(fill * 100)) + "%");
        co_await engine::WaitForSeconds{kFillInterval};
    }
    SetBar(1);
    if (percentageText) percentageText->SetText("100%");
}

}  // namespace game
