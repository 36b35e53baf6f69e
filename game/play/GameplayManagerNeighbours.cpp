// The play's neighbours, reached through these few operations only: the camera control on the
// main camera, the Night Mode flashlight, and the hints of the card and mosaic games.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/CameraZoom.h"
#include "game/play/FlashLightControler.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/ObjectProperties.h"

namespace game {

namespace {

CameraZoom* CameraControl() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject()->GetComponent<CameraZoom>() : nullptr;
}

}  // namespace

void GameplayManager::EnableCameraControl(bool on) {
    if (CameraZoom* zoom = CameraControl()) zoom->SetEnabled(on);
}

bool GameplayManager::ZoomOutThen(std::function<void()> then) {
    CameraZoom* zoom = CameraControl();
    if (!zoom) return false;
    zoom->StartZoomingOut(std::move(then));
    return true;
}

FlashLightControler* GameplayManager::Flashlight() const {
    if (!flashLightHolder || flashLightHolder->childCount() == 0) return nullptr;
    return flashLightHolder->GetChild(0)->GetComponent<FlashLightControler>();
}

bool GameplayManager::LitByFlashlight(const ObjectProperties& object) const {
    FlashLightControler* light = Flashlight();
    if (!light) return true;  // no light in this scene: nothing is in the dark
    for (const auto& lit : light->objectsInsideFlashlight)
        if (lit.get() == &object) return true;
    return false;
}

void GameplayManager::FlyFlashlightTo(engine::Vector3 position) {
    if (FlashLightControler* light = Flashlight()) {
        light->hintObjectPosition = position;
        light->GoToHintObject();
    }
}

bool GameplayManager::MosaicHintPossible() const { return MosaicGameManager::HintPossible(); }

void GameplayManager::MosaicShowHint() {
    if (MosaicGameManager* mosaic = MosaicGameManager::mosaicGameManager.get()) mosaic->ShowHint();
}

bool GameplayManager::MemoryHintPossible() const { return MemoryGameManager::HintPossible(); }

void GameplayManager::MemoryShowHint() {
    if (MemoryGameManager* cards = MemoryGameManager::memoryGameManager.get()) cards->ShowHint();
}

}  // namespace game
