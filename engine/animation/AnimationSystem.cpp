/*
 * Keeps a map with one animation pass per engine and drives that engine's animators from an
 * AfterUpdate frame callback. Add creates the system on demand and appends the animator. Remove
 * erases it, or only empties its slot while a pass is running, so the indexes Run is using stay
 * valid. When the list becomes empty the system erases its own map entry, and its destructor
 * unhooks the callback.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

std::unordered_map<const Engine*, std::unique_ptr<AnimationSystem>>& Systems() {
    // The map owns the systems, so erasing an entry destroys the system.
    static std::unordered_map<const Engine*, std::unique_ptr<AnimationSystem>> systems;
    return systems;
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    callbackId_ = engine_.AddFrameCallback(FramePhase::AfterUpdate, [this] { Run(); });
}

AnimationSystem::~AnimationSystem() { engine_.RemoveFrameCallback(callbackId_); }

void AnimationSystem::Add(Engine& engine, Animator* animator) {
    auto& slot = Systems()[&engine];
    if (!slot) slot.reset(new AnimationSystem(engine));
    // Adding an animator twice keeps its first place in the order and advances it once per frame.
    if (std::find(slot->animators_.begin(), slot->animators_.end(), animator) == slot->animators_.end())
        slot->animators_.push_back(animator);
}

void AnimationSystem::Remove(Engine& engine, Animator* animator) {
    auto it = Systems().find(&engine);
    if (it == Systems().end()) return;
    AnimationSystem& system = *it->second;
    auto found = std::find(system.animators_.begin(), system.animators_.end(), animator);
    if (found == system.animators_.end()) return;
    if (system.running_) {
        *found = nullptr;  // the pass compacts the list when it ends
        return;
    }
    system.animators_.erase(found);
    system.ReleaseIfEmpty();
}

const AnimationSystem* AnimationSystem::Find(const Engine& engine) {
    auto it = Systems().find(&engine);
    return it == Systems().end() ? nullptr : it->second.get();
}

size_t AnimationSystem::animatorCount() const {
    // Slots emptied during a pass are not counted.
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Run() {
    running_ = true;
    const TimeState& time = engine_.time();
    // Animators that wake during the pass start with the next frame.
    const size_t count = animators_.size();
    // Goes by index because a waking animator may append to the vector and move its storage.
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (!animator || !animator->Runs()) continue;
        const float dt =
            animator->updateMode() == Animator::UpdateMode::RealTime ? time.unscaledDeltaTime : time.deltaTime;
        animator->Advance(dt);
    }
    running_ = false;
    std::erase(animators_, nullptr);
    // Has to stay the last statement, since it may delete this object.
    ReleaseIfEmpty();
}

void AnimationSystem::ReleaseIfEmpty() {
    if (!animators_.empty() || running_) return;
    Systems().erase(&engine_);
}

}  // namespace engine
