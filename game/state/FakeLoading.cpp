/*
 * Raises a cover when the app is paused and takes it down by a delayed call, telling the CMS
 * plug-in both times. The static flag showFakeLoading gates this: until SetShowFakeLoading sets
 * it, a pause does nothing. Separately, an end-of-frame callback, added in OnEnable and removed in
 * OnDisable, moves the cover's elements in front of the main camera whenever that camera changes.
 */
#include "game/state/FakeLoading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/CachedLookup.h"
#include "game/state/KestrovaCMS.h"

namespace game {

bool FakeLoading::showFakeLoading = false;
int FakeLoading::fakeLoadingRemovalTimer = 8;
engine::Ref<FakeLoading> FakeLoading::instance;

const engine::ClassTable& FakeLoading::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetShowFakeLoading", &FakeLoading::SetShowFakeLoading)
                                  .Method(kDisableFakeLoadingPopup);
    return table;
}

FakeLoading* FakeLoading::Instance() {
    return CachedLookup(instance);
}

void FakeLoading::ResetStatics() {
    showFakeLoading = false;
    fakeLoadingRemovalTimer = 8;
    instance = nullptr;
}

engine::GameObject* FakeLoading::Cover() const {
    return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
}

bool FakeLoading::CoverShown() const {
    engine::GameObject* cover = Cover();
    return cover && cover->activeSelf();
}

void FakeLoading::Awake() {
    if (!Cover()) engine::Log::Warning("The loading cover has nothing to show: its object has no child");
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
}

void FakeLoading::OnEnable() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // A non-zero handle means the callback is registered already; OnDisable could remove only one
    // of two.
    if (!engine || sceneLoadCallback_) return;
    // After the frame's scene switch and before anything is drawn, so the first picture of a new
    // scene already has the cover in place.
    sceneLoadCallback_ = engine->AddFrameCallback(engine::FramePhase::EndFrame, [this] { FollowSceneLoad(); });
    // Places the elements for the present camera at once, without waiting for the end of the
    // frame.
    FollowSceneLoad();
}

void FakeLoading::OnDisable() {
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && sceneLoadCallback_)
        engine->RemoveFrameCallback(sceneLoadCallback_);
    sceneLoadCallback_ = 0;
}

void FakeLoading::FollowSceneLoad() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || placedFor_ == camera) return;
    // Noted before the cover is looked at, so a camera is handled once even when there is nothing
    // to place.
    placedFor_ = camera;
    engine::GameObject* cover = Cover();
    if (!cover || cover->childCount() == 0) return;
    // A camera at z = -10 puts the elements at z = -9, with x and y at 0 wherever the camera
    // stands.
    const float z = camera->transform()->position().z + 1;
    engine::Transform* first = cover->GetChild(0)->transform();
    if (first->position().z == z) return;
    const engine::Vector3 inFront{0, 0, z};
    first->SetPosition(inFront);
    if (cover->childCount() > 1) cover->GetChild(1)->transform()->SetPosition(inFront);
}

void FakeLoading::OnApplicationPause(bool paused) {
    if (!paused || !showFakeLoading) return;
    // A second trip to the background while the cover is up starts its time again.
    CancelInvoke(kDisableFakeLoadingPopup);
    if (engine::GameObject* cover = Cover()) cover->SetActive(true);
    Invoke(kDisableFakeLoadingPopup, static_cast<float>(fakeLoadingRemovalTimer));
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) cms->CMSLoadingStarted();
}

void FakeLoading::DisableFakeLoadingPopup() {
    if (engine::GameObject* cover = Cover()) cover->SetActive(false);
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) cms->CMSLoadingHidden();
}

void FakeLoading::SetShowFakeLoading() {
    showFakeLoading = true;
    if (!CoverShown()) return;
    // Cancelled first, or the pending call would fire later and tell the plug-in a second time
    // that the cover went down.
    CancelInvoke(kDisableFakeLoadingPopup);
    DisableFakeLoadingPopup();
}

}  // namespace game
