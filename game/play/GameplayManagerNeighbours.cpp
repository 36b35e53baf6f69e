// The play's neighbours, reached through these few operations only: the camera control on the
// main camera, the Night Mode flashlight, and the hints of the card and mosaic games.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/CameraZoom.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/ObjectProperties.h"

namespace game {

void GameplayManager::EnableCameraControl(bool on) {
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* zoom = camera->gameObject()->GetComponent<CameraZoom>()) zoom->SetEnabled(on);
}

bool GameplayManager::ZoomOutThen(std::function<void()> /*then*/) { return false; }

bool GameplayManager::LitByFlashlight(const ObjectProperties& /*object*/) const { return true; }

void GameplayManager::FlyFlashlightTo(engine::Vector3 /*position*/) {}

bool GameplayManager::MosaicHintPossible() const {
    MosaicGameManager* mosaic = MosaicGameManager::mosaicGameManager.get();
    return mosaic && MosaicGameManager::gameStarted && !mosaic->CheckIfAllElementsAreSet();
}

void GameplayManager::MosaicShowHint() {
    if (MosaicGameManager* mosaic = MosaicGameManager::mosaicGameManager.get()) mosaic->ShowHint();
}

bool GameplayManager::MemoryHintPossible() const {
    MemoryGameManager* cards = MemoryGameManager::memoryGameManager.get();
    return cards && MemoryGameManager::hits < cards->numberOfPairs && MemoryGameManager::clickedCards.size() <= 1;
}

void GameplayManager::MemoryShowHint() {
    if (MemoryGameManager* cards = MemoryGameManager::memoryGameManager.get()) cards->ShowHint();
}

}  // namespace game
