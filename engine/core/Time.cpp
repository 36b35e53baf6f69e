/*
 * Forwards every clock read and write to the current engine's TimeState. Nothing is stored here,
 * so each call looks the engine up anew and a setter's value shows in the next read.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

double Time::time() { return Engine::Current().time().time; }
double Time::realtimeSinceStartup() { return Engine::Current().time().realtimeSinceStartup; }
float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale is stored as 0: -0.5 gives 0, 0.5 stays.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
int Time::frameCount() { return Engine::Current().time().frameCount; }
int Time::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }

}  // namespace engine
