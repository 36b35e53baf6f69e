// The play's frame step: presses and releases that make taps, the back key, the developer key.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayTaps.h"
#include "game/state/ContentServices.h"
#include "game/state/LevelControler.h"

namespace game {

namespace {

engine::Engine& E() { return engine::Engine::Current(); }

}  // namespace

bool GameplayManager::DeveloperBuild() { return ContentServices::kDeveloperBuild; }

void GameplayManager::Update() {
    const engine::Input& input = E().input();
    if (gameMode != kMosaic && gameMode != kMemoryGame && gameMode != kStory) {
        if (PointerWentDown(input) && gameStarted && !gamePaused && !InterfaceHasThePointer()) {
            isTap = true;
            CancelInvoke(kSetTouchToBeSwipe);
            Invoke(kSetTouchToBeSwipe, kTapSeconds);
        }
        // What the press did on its way (how far it strayed, whether a second finger came) is
        // read off the pointer route's record, which is complete before any game code runs in
        // the frame, so it does not matter whether the camera control has looked yet.
        if (PointerWentUp(input) && isTap && gameStarted && !gamePaused && !InterfaceHasThePointer() && !isZooming &&
            PrimaryPress(kFindTap) == engine::PressKind::Tap)
            Release();
    }
    if (input.GetKeyDown(engine::KeyCode::Escape)) BackKeyPressed();
    if (developerKeys && input.GetKeyDown(engine::KeyCode::C)) HitByDeveloperKey();

    // The pause button comes with the play, once the curtain has gone.
    if (gameStarted)
        if (LevelControler* r = LevelControler::Instance(); r && r->pauseButton && !r->pauseButton->activeSelf())
            r->pauseButton->SetActive(true);
}

void GameplayManager::SetTouchToBeSwipe() { isTap = false; }

void GameplayManager::Release() {
    const engine::Input& input = E().input();
    const engine::Vector2 pointer = PointerPosition(input);
    engine::Camera* camera = engine::Camera::main();
    if (gameMode == kFindTheDifference && pointer.x > static_cast<float>(input.screenWidth() / 2) &&
        findTheDifferenceCamera)
        if (auto* second = findTheDifferenceCamera->GetComponent<engine::Camera>()) camera = second;
    engine::Transform* hit = RaycastFunction2D({pointer.x, pointer.y, 0}, camera);
    ObjectProperties* object = hit ? ObjectOfCollider(hit) : nullptr;
    const bool offered = object && std::any_of(currentHiddenObjects.begin(), currentHiddenObjects.end(),
                                               [object](const auto& o) { return o.get() == object; });
    if (!offered || (gameMode == kNightMode && !LitByFlashlight(*object))) {
        ElementMissFunction();
        return;
    }
    ElementHitFunction(hit);
}

ObjectProperties* GameplayManager::ObjectOfCollider(engine::Transform* collider) const {
    if (!collider) return nullptr;
    // The object sits two levels above its collider ("AnimationHolder/ObjectSprite"), three in
    // Picture Parts ("AnimationHolder/RawImageHolder/ScenePartImage"); a cut-out made without
    // the middle levels is found by the nearest object above it.
    const int depth = gameMode == kPictureParts ? 3 : 2;
    engine::Transform* t = collider;
    for (int i = 0; i < depth && t; ++i) t = t->parent();
    if (t)
        if (auto* o = t->gameObject()->GetComponent<ObjectProperties>()) return o;
    if (gameMode != kPictureParts) return nullptr;
    for (t = collider->parent(); t; t = t->parent())
        if (auto* o = t->gameObject()->GetComponent<ObjectProperties>()) return o;
    return nullptr;
}

engine::Canvas* GameplayManager::PiecesCanvas() const {
    if (gameMode != kPictureParts || !hiddenObjectsHolder) return nullptr;
    return hiddenObjectsHolder->GetComponentInParent<engine::Canvas>();
}

engine::Vector3 GameplayManager::InPictureWorld(engine::Transform* of) const {
    if (!of) return {};
    const engine::Vector3 at = of->position();
    engine::Canvas* canvas = of->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Camera* camera = engine::Camera::main();
    if (!canvas || !camera) return at;
    const engine::Vector2 screen = canvas->WorldToScreenPoint(at);
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, 0};
}

engine::Transform* GameplayManager::RaycastFunction2D(engine::Vector3 pos, engine::Camera* cam) const {
    if (!cam) return nullptr;
    // Picture Parts' pieces lie on the interface canvas: the tap is looked for in its space,
    // not in the picture's.
    engine::Canvas* pieces = PiecesCanvas();
    const engine::Vector3 world = pieces ? pieces->ScreenToWorldPoint({pos.x, pos.y}) : cam->ScreenToWorldPoint(pos);
    for (engine::BoxCollider2D* collider : engine::Physics2D::OverlapPointAll(
             {world.x, world.y}, engine::Physics2D::kAllLayers, engine::Physics2D::Triggers::Skip)) {
        engine::Transform* t = collider->transform();
        if (ObjectOfCollider(t)) return t;
    }
    return nullptr;
}

void GameplayManager::HitByDeveloperKey() {
    if (gameMode > kFindTheDifference || currentHiddenObjects.empty() || !currentHiddenObjects[0]) return;
    engine::GameObject* root = currentHiddenObjects[0]->gameObject();
    engine::GameObject* collider = gameMode == kPictureParts ? root->FindDeep("ScenePartImage")
                                                             : root->Find(ObjectProperties::kObjectSpritePath);
    if (collider) ElementHitFunction(collider->transform());
}

void GameplayManager::OnApplicationPause(bool paused) {
    // Back from the background: the player finds the play paused, not running unseen.
    if (!paused) PauseGame();
}

}  // namespace game
