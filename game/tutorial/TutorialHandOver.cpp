// The play lent to the tutorial and given back: the level's lists (the very lists), its numbers,
// the hint button and the camera control.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/play/CameraZoom.h"
#include "game/play/FlashLightControler.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"
#include "game/state/LevelControler.h"
#include "game/tutorial/CameraZoom_Tut.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

// Null when there is no main camera or it carries no level control; both callers then leave out
// the camera steps.
CameraZoom* LevelCameraControl() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject()->GetComponent<CameraZoom>() : nullptr;
}

}  // namespace

// In the picture parts mode the collider sits on a different child. An object, child or collider
// that is missing is passed without a word.
void TutorialManager::SetObjectCollider(ObjectProperties* object, bool on) const {
    if (!object) return;
    engine::GameObject* root = object->gameObject();
    engine::GameObject* target = gameMode == GameplayManager::kPictureParts
                                     ? root->Find("AnimationHolder/RawImageHolder/ScenePartImage")
                                     : root->Find(ObjectProperties::kObjectSpritePath);
    if (target)
        if (auto* collider = target->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(on);
}

// Borrows the running play. Numbers are copied and have to be written back by
// CopyToGameplayManager, while the two object lists are held by address, so changes to them reach
// the play at once. Those addresses hold only as long as the play exists. Without a play nothing
// is touched.
void TutorialManager::CopyFromGameplayManager() {
    GameplayManager* play = Play();
    if (!play) return;
    play_ = play;
    LevelControler* r = LevelControler::Instance();
    isMovingZoomedImage = play->isMovingZoomedImage;
    isZooming = play->isZooming;
    isZoomedIn = play->isZoomedIn;
    currentHiddenObjects = &play->currentHiddenObjects;
    score = play->score;
    basicPointsValue = play->basicPointsValue;
    coinsCollected = play->coinsCollected;
    if (r) hitGraphicsPool = r->hitGraphicsPool;
    remainingHiddenObjectsList = &play->remainingHiddenObjectsList;
    hintedObjectIndex = -1;
    if (r) {
        hintHolder = r->hintHolder;
        hiddenObjectsHolderInterface = r->hiddenObjectsHolderInterface;
    }
    if (r && r->hintButton) {
        // The old listeners go first, or one press would ask both the play and the tutorial for a
        // hint.
        r->hintButton->onClick().RemoveAllListeners();
        engine::Ref<TutorialManager> self(this);
        r->hintButton->onClick().AddListener([self] {
            if (self) self->HintButtonPressed();
        });
    }
    // The colliders stay off until CopyToGameplayManager turns them on again.
    for (const auto& o : play->currentHiddenObjects) SetObjectCollider(o.get(), false);
    if (CameraZoom* zoom = LevelCameraControl()) {
        // The level control is switched off before the tutorial's is added, so that the two do not
        // steer one camera together. The widest size is passed on because both judge "zoomed in"
        // by comparing with it.
        zoom->SetEnabled(false);
        auto* tutorialCamera = zoom->gameObject()->AddComponent<CameraZoom_Tut>();
        tutorialCamera->maxCameraSize = zoom->maxCameraSize;
    }
}

// Undoes CopyFromGameplayManager and then removes the tutorial. The camera and the overlay are
// cleared up even when no play is left to take its values back.
void TutorialManager::CopyToGameplayManager() {
    GameplayManager* play = Play();
    LevelControler* r = LevelControler::Instance();
    engine::Engine& e = engine::Engine::Current();
    CameraZoom* zoom = LevelCameraControl();
    if (play) {
        // A play that ended under the tutorial (a Time attack clock runs on) stays over.
        const bool over = play->gameOverCalled();
        if (!over) play->SetEnabled(true);
        // The flags come from the camera itself: a tutorial ended mid-gesture or mid-zoom leaves
        // the statics as its last watcher saw them, not as the camera stands.
        engine::Camera* camera = engine::Camera::main();
        play->isMovingZoomedImage = false;
        play->isZooming = false;
        // The size is read before the zoom out at the end starts. Without a camera or level
        // control the tutorial's own flag is the fallback.
        play->isZoomedIn = camera && zoom ? camera->orthographicSize() != zoom->maxCameraSize : isZoomedIn;
        // The light is looked up on the tutorial's own holder first, and through the play's holder
        // only when there is none.
        if (gameMode == GameplayManager::kNightMode)
            if (auto* light = flashLightHolder ? flashLightHolder->gameObject()->GetComponent<FlashLightControler>()
                                               : FlashLightControler::Of(play->flashLightHolder.get()))
                light->SetEnabled(true);
        for (const auto& o : play->currentHiddenObjects) SetObjectCollider(o.get(), true);
        play->score = score;
        play->basicPointsValue = basicPointsValue;
        play->coinsCollected = coinsCollected;
        if (r) {
            r->hitGraphicsPool = hitGraphicsPool;
            r->hintHolder = hintHolder;
            r->hiddenObjectsHolderInterface = hiddenObjectsHolderInterface;
        }
        if (r && r->hintButton) {
            // This takes the tutorial's listener off before the play's goes back on, so the button
            // again has one receiver.
            r->hintButton->onClick().RemoveAllListeners();
            engine::Ref<GameplayManager> level(play);
            r->hintButton->onClick().AddListener([level] {
                if (level) level->HintButtonPressed();
            });
        }
        // A play that is already over gets its score, lists and button back but is not set running
        // again.
        if (!over) {
            play->gamePaused = false;
            GameplayManager::gameStarted = true;
        }
    }
    isMovingZoomedImage = isZooming = false;
    // The tutorial's control is handed to Destroy before the level control is enabled, which
    // reverses the order of the hand-over.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* tutorialCamera = camera->gameObject()->GetComponent<CameraZoom_Tut>()) e.Destroy(tutorialCamera);
    if (zoom) zoom->SetEnabled(true);
    // The tutorial's object goes a second later, so its parts are still there to be hidden below.
    e.Destroy(gameObject(), 1.0f);
    if (zoom) zoom->StartZoomingOut();
    // The overlay takes no more presses from now on, while it waits to go.
    for (const char* part : {"MaskHoleHolder", "TutorialHands"})
        if (engine::GameObject* o = gameObject()->Find(part)) o->SetActive(false);
}

}  // namespace game
