#include "game/scenes/PlayCameraParts.h"

#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/CameraZoom.h"
#include "game/play/FlashLightControler.h"
#include "game/play/Timer.h"
#include "game/scenes/UiKit.h"
#include "game/state/LevelControler.h"

namespace game {

namespace {

using engine::GameObject;
using K = UiKit;

}  // namespace

void PlayCameraParts::AddCameraControl(engine::Camera& mainCamera) {
    auto* zoom = mainCamera.gameObject()->AddComponent<CameraZoom>();
    zoom->linkedCamera = &mainCamera;
    // The camera starts on the whole picture, and that is as far as it zooms out.
    zoom->maxCameraSize = mainCamera.orthographicSize();
}

GameObject* PlayCameraParts::BuildFlashLight(engine::Scene& scene, const engine::Camera& mainCamera) {
    GameObject* holder = scene.CreateObject("FlashLightHolder");
    GameObject* light = holder->CreateChild("FlashLight");
    // The parts first, so that the overlay and the controller both find them when they wake.
    const char* names[] = {"Light", "ShadeLeft", "ShadeRight", "ShadeUp", "ShadeDown"};
    GameObject* parts[5];
    for (int i = 0; i < 5; ++i) {
        parts[i] = light->CreateChild(names[i]);
        parts[i]->AddComponent<engine::SpriteRenderer>();
    }
    auto* overlay = light->AddComponent<engine::DarknessOverlay>();
    overlay->SetRadius(kLightRadius);
    // The shades reach just past the farthest edge of the widest view from wherever the light
    // can be: no further, as every pixel of them is drawn each frame.
    const float halfWidth = mainCamera.orthographicSize() * std::max(mainCamera.aspect(), 16.0f / 9.0f);
    overlay->SetExtent(2.5f * halfWidth + 2);
    overlay->SetColor({0.02f, 0.02f, 0.06f, kDarkness});
    overlay->SetSorting("Front", 0);

    auto* trigger = light->AddComponent<engine::BoxCollider2D>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({2 * kLightRadius * kTriggerShare, 2 * kLightRadius * kTriggerShare});

    auto* controler = light->AddComponent<FlashLightControler>();
    controler->middlePart = parts[0];
    controler->leftPart = parts[1];
    controler->rightPart = parts[2];
    controler->topPart = parts[3];
    controler->bottomPart = parts[4];
    return holder;
}

void PlayCameraParts::AddClock(GameObject* canvas, LevelControler& registry) {
    GameObject* clock = canvas ? canvas->Find("GameplayPanel/TimeAttackTimer") : nullptr;
    if (!clock) return;
    auto* timer = clock->AddComponent<Timer>();
    if (GameObject* text = clock->Find("Alert/TimeText")) timer->timer = text->GetComponent<engine::Text>();
    // The share of time left, as a thin bar inside the plate under the time.
    if (GameObject* alert = clock->Find("Alert")) {
        if (timer->timer) {
            timer->timer->SetFontSize(48);
            if (auto* rect = K::RectOf(timer->timer->gameObject())) rect->SetAnchoredPosition({0, 6});
        }
        GameObject* track = K::Node(alert, "TimeBar", {196, 12}, {0, -29});
        K::Solid(track, "Track", {0.12f, 0.07f, 0.04f, 1}, {196, 12});
        engine::Image* fill = K::FillsFromLeft(K::PictureOn(K::Node(track, "Fill", {190, 7}), "bonus_bar_fill"), 1);
        timer->timeAttackTimer = true;
        timer->timeAttackTimerImage = fill;
    }
    registry.timeAttackTimerHolder = timer;
}

}  // namespace game
