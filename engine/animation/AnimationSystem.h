#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class Engine;

// The animation pass of one engine: made when the first animator of that engine wakes, it hooks
// into the frame after routines and delayed calls and advances every animator in wake order.
// When the last animator is gone it unhooks and goes away, so it never outlives its engine.
class AnimationSystem {
public:
    static void Add(Engine& engine, Animator* animator);
    static void Remove(Engine& engine, Animator* animator);
    // The pass of that engine, if one is running there now; for diagnostics and tests.
    static const AnimationSystem* Find(const Engine& engine);

    size_t animatorCount() const;

    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem();

private:
    explicit AnimationSystem(Engine& engine);
    void Run();
    // Removes this system when it has nothing left to run; `this` is gone afterwards.
    void ReleaseIfEmpty();

    Engine& engine_;
    int callbackId_ = 0;
    bool running_ = false;
    std::vector<Animator*> animators_;  // wake order; null = removed during a pass
};

}  // namespace engine
