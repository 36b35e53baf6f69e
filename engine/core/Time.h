#pragma once

namespace engine {

// The clock the loop advances. Nothing in the game reads a wall clock; it reads this.
struct TimeState {
    double time = 0;                 // scaled game time, seconds
    double realtimeSinceStartup = 0; // unscaled, seconds
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int frameCount = 0;
    int targetFrameRate = 60;
};

// Read access for game code, on the running engine's clock.
class Time {
public:
    static double time();
    static double realtimeSinceStartup();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
