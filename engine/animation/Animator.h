#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Engine;

// Plays an animator controller on its object. The animation pass (after routines and delayed
// calls, before LateUpdate) advances every active and enabled animator, fires the events its
// playheads crossed, follows transitions and writes the tracks' values.
//
// Timing, as the game relies on it:
// - A state's time advances by the frame's delta times `speed`: game time, or real time in
//   UpdateMode::RealTime (an animator that must move while the game is paused).
// - Every event crossed in a frame fires in time order, however long the frame: all the wraps of
//   a looping clip, and the events of the states a frame passes through. An event fires when the
//   playhead reaches its time, so an event at 0 fires on the first frame of a state started from
//   its beginning.
// - An exit-time transition leaves at the exact moment its normalised time is reached; the rest
//   of the frame goes to the next state. The state being left writes its values at that moment
//   first, so what the next state does not animate ends exactly where the clip ends.
// - Transitions are instant (no blending).
class Animator : public Component {
public:
    ENGINE_CLASS_TABLE()

    enum class UpdateMode { GameTime, RealTime };

    Animator() = default;
    explicit Animator(ControllerRef controller);
    ~Animator() override;

    const ControllerRef& controller() const { return controller_; }
    // Starts over: every layer in its default state, parameters at their defaults.
    void SetController(ControllerRef controller);

    // Switches the layer to a state at once (GetCurrentStateName tells it on the next line) at a
    // normalised time. Events at or before that time do not fire: Play(state, 0, 1) lands on the
    // clip's end without its events; from 0 the events at 0 fire on the first frame. The state's
    // time starts moving in this frame's animation pass. Playing the state that plays restarts
    // it. An unknown state logs a warning and changes nothing. On a disabled animator the state
    // is taken and starts moving when the animator is enabled again.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // "" when the animator has no controller or the layer does not exist.
    const std::string& GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state over its clip's length: past 1 once a clip has played through
    // (2.5 is half way through a looping clip's third run). A state with nothing to play
    // reports 1.
    float normalizedTime(int layer = 0) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition waiting for it is taken (one transition uses it up,
    // however often it was set) or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Negative speeds are taken as 0: clips do not play backwards.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    // Without it, deactivating the object (or a parent) puts every layer back in its default
    // state and the parameters to their defaults, as the object is next seen. Disabling only
    // the component always keeps state and time.
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Active, enabled and not waiting for a destroy: the animation pass advances it.
    bool Runs() const;

    // One step of this animator by `seconds` of its own clock (before `speed`). The animation
    // pass calls it; tests of a single animator may too.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<GameObject> object;
        AnimatedProperty::FloatSetter floatSetter;
        AnimatedProperty::TextSetter textSetter;
        bool resolved = false;
    };
    struct LayerState {
        int state = -1;
        double time = 0;      // seconds in the state
        bool fresh = true;    // nothing played since the state was entered from its start
        uint64_t generation = 0;
        const AnimationClip* boundClip = nullptr;
        std::vector<Binding> bindings;
    };
    enum class Flow { Go, StateChanged, Stopped, Gone };

    void Reset();
    void EnterState(size_t layer, int state, double time, bool fresh);
    bool ConditionsHold(const ControllerTransition& t) const;
    void ConsumeTriggers(const ControllerTransition& t);
    bool AllowedFromAny(const ControllerTransition& t, const LayerState& layer) const;
    const ControllerTransition* FindImmediate(size_t layer) const;
    Flow AdvanceLayer(size_t layer, double seconds);
    Flow TakeTransition(size_t layer, const ControllerTransition& t);
    Flow FireEvents(size_t layer, double from, double to, bool fresh);
    Flow ApplyPose(size_t layer);
    Flow Check(const Ref<Animator>& self, size_t layer, uint64_t generation, uint64_t epoch) const;
    void Bind(LayerState& layer, const AnimationClip& clip);
    GameObject* Resolve(LayerState& layer, size_t track, const AnimationTrack& data);
    int Parameter(std::string_view name, ParameterType type, const char* what) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    const ControllerState* CurrentState(size_t layer) const;

    // Entries in the class table take texts.
    void PlayByName(const std::string& state) { Play(state); }
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }

    ControllerRef controller_;
    std::vector<LayerState> layers_;
    std::vector<char> parameters_;  // bool value or trigger set, by the controller's order
    uint64_t epoch_ = 0;  // changes when everything starts over (controller set, reset)
    float speed_ = 1;
    UpdateMode updateMode_ = UpdateMode::GameTime;
    bool keepStateOnDisable_ = false;
    Engine* registeredWith_ = nullptr;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
