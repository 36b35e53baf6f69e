/*
 * Moves two independent offsets on by speed times frame time and hands them to the water layer
 * each frame.
 */
#include "game/play/WaterScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {

float Advance(float value, float speed) {
    value += speed * engine::Time::deltaTime();
    // At speed 0.5 and a 0.1 s frame, 0.96 reaches 1.01 and restarts at 0.
    return std::fabs(value) >= 1 ? 0 : value;
}

}  // namespace

void WaterScript::Start() { water = GetComponent<engine::SceneRenderer>(); }

void WaterScript::Update() {
    tempx = Advance(tempx, WaveSpeedX);
    tempy = Advance(tempy, WaveSpeedY);
    temp = {tempx, tempy};
    if (engine::SceneRenderer* renderer = water.get()) renderer->material().SetTextureOffset(kWaterLayer, temp);
}

}  // namespace game
