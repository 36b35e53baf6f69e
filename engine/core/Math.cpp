/*
 * Moves a point toward a target like a critically damped spring, with the speed kept in the
 * caller's velocity between calls.
 */
#include "engine/core/Math.h"

namespace engine::math {

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite: a smoothTime of 0 gives 2 / 0.0001 = 20000.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade approximation of exp(-x); accurate for the step sizes a frame produces.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    const Vector3 toTarget = target - current;
    const Vector3 toOutput = output - target;
    // A positive dot product means output lies beyond target as seen from current: going from 0 to
    // 10, an output of 10.5 gives 10 * 0.5 > 0. The point then lands on target and velocity
    // becomes zero.
    if (toTarget.x * toOutput.x + toTarget.y * toOutput.y + toTarget.z * toOutput.z > 0) {
        output = target;
        velocity = (output - target) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

}  // namespace engine::math
