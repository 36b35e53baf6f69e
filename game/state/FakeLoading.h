#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

// The loading cover: whenever the app goes to the background after the splash has led on to the
// main menu, a cover goes up over the screen; it is what the player sees on coming back, until it
// comes down 8 s of game time later (a frozen clock around a full-screen ad holds it up). The
// plug-in hears when it goes up ("CMSLoadingStarted") and down ("CMSLoadingHidden").
//
// The component's object is persistent and carries the cover as its first child; the cover's
// first two children are its elements, kept one unit in front of each scene's main camera; its
// third is an overlay canvas above every scene's interface, which is what hides the screen.
class FakeLoading : public engine::Component {
public:
    ENGINE_CLASS_TABLE()


    // Armed by the splash when it hands over to the main menu; the cover shows only once armed.
    // Nothing disarms it during the run.
    static bool showFakeLoading;
    // Seconds of game time from showing the cover to taking it down.
    static int fakeLoadingRemovalTimer;

    // The cover of the loaded scenes, found on first use and cached.
    static FakeLoading* Instance();

    // Arms the cover; a cover that is up comes down at once. The plug-in may send it by name.
    void SetShowFakeLoading();
    // Takes the cover down and tells the plug-in; run as the delayed call of that name.
    void DisableFakeLoadingPopup();

    // The cover: the first child of the component's object; none when the scene gave it none.
    engine::GameObject* Cover() const;
    bool CoverShown() const;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    // After each scene load: the elements one unit in front of the new scene's main camera.
    void FollowSceneLoad();

    int sceneLoadCallback_ = 0;
    // The main camera the elements were last placed for; a different one means a new scene.
    engine::Ref<engine::Camera> placedFor_;
    static engine::Ref<FakeLoading> instance;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kDisableFakeLoadingPopup =
        engine::Named("DisableFakeLoadingPopup", &FakeLoading::DisableFakeLoadingPopup);
};

}  // namespace game
