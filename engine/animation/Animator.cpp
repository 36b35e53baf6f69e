/*
 * Steps each layer of a controller through time, fires clip events, follows transitions and writes
 * track values to objects. Advance gives every layer the same time; AdvanceLayer splits it at
 * transitions, calling FireEvents for each stretch and ApplyPose when a state is left and at the
 * end. Event handlers and activated objects can run code that replays, resets, disables or
 * destroys this animator. Each layer's generation and the shared epoch reveal that, and the Flow
 * result tells the callers whether to go on.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Frame times are sums of many small steps; a time this close to a key time counts as on it.
constexpr double kEpsilon = 1e-6;
// Zero-length states chained by transitions could otherwise pass each other forever.
constexpr int kMaxTransitionsPerFrame = 16;
// A looping clip far shorter than a frame would otherwise fire its events without end.
constexpr double kMaxWrapsPerFrame = 10000;

// A state without a clip counts as zero seconds long, so exit-time transitions can leave it at
// once.
double LengthOf(const ControllerState& state) { return state.clip ? state.clip->length() : 0.0; }

// When, in state time within [from, to], an exit-time transition may leave; none if not in this
// step. A looping state offers its exit point on every run (for exit times up to 1); past the
// point, a state that does not loop leaves as soon as the conditions hold.
std::optional<double> ExitCrossing(const ControllerState& state, float exitTime, double from, double to, bool fresh) {
    const double length = LengthOf(state);
    // With no length there is no exit point to wait for, whatever the exit time says.
    if (length <= 0) return from;
    const double point = exitTime * length;
    if (state.clip->loop() && exitTime <= 1) {
        // After the first step the start is excluded, so a point already passed over is not
        // offered twice. A fresh state includes it, which lets an exit time of 0 leave
        // immediately.
        const double low = fresh ? from - kEpsilon : from + kEpsilon;
        // Finds the first run whose exit point is not before the start. With length 2 and exit
        // time 0.5 the points are 1, 3, 5; a step from 2.5 to 3.2 gives ceil(1.5 / 2) = 1, so it
        // leaves at 1 * 2 + 1 = 3.
        const double run = std::max(0.0, std::ceil((low - point) / length));
        const double at = run * length + point;
        if (at > to + kEpsilon) return std::nullopt;
        return std::max(at, from);
    }
    // Looping states with an exit time above 1 also come here: 2.5 means two and a half runs in,
    // and from then on the state may leave at any time.
    if (point > to + kEpsilon) return std::nullopt;
    return std::max(point, from);
}

}  // namespace

const ClassTable& Animator::StaticTable() {
    // Built on first use and then shared. Play called through this table goes to layer 0 from the
    // start, because PlayByName passes only the state.
    static const auto table = ClassTable::Extending(Component::StaticTable())
                                  .Method("Play", &Animator::PlayByName)
                                  .Method("SetTrigger", &Animator::SetTriggerByName)
                                  .Method("ResetTrigger", &Animator::ResetTriggerByName);
    return table;
}

Animator::Animator(ControllerRef controller) { SetController(std::move(controller)); }

// Uses the engine remembered in Awake, not the current one, so the animator leaves the same list
// it joined.
Animator::~Animator() {
    if (registeredWith_) AnimationSystem::Remove(*registeredWith_, this);
}

// Without a current engine the animator joins no pass and moves only when Advance is called
// directly.
void Animator::Awake() {
    if (Engine* engine = Engine::TryCurrent()) {
        registeredWith_ = engine;
        AnimationSystem::Add(*engine, this);
    }
}

void Animator::OnDisable() {
    // Still enabled: the object (or a parent) was deactivated, not this component.
    if (enabled() && !keepStateOnDisable_) Reset();
}

void Animator::SetController(ControllerRef controller) {
    controller_ = std::move(controller);
    // Dropping the layers also drops their cached bindings. Generations start again from 0, so a
    // step in progress can notice the swap only through the epoch.
    layers_.clear();
    Reset();
}

// Puts parameters and layers back to their defaults. The new epoch makes a step that is still on
// the stack stop at its next Check. Layers that already exist keep their bindings, since the clips
// are the same.
void Animator::Reset() {
    ++epoch_;
    parameters_.clear();
    if (!controller_) {
        layers_.clear();
        return;
    }
    for (const auto& p : controller_->parameters())
        parameters_.push_back(p.type == ParameterType::Bool && p.defaultValue ? 1 : 0);
    layers_.resize(controller_->layers().size());
    for (size_t i = 0; i < layers_.size(); ++i) EnterState(i, controller_->layers()[i].defaultState, 0, true);
}

// Only moves the playhead; the pose is written later by ApplyPose. The generation rises even when
// the same state is entered again, so a restart from inside an event handler is noticed too.
void Animator::EnterState(size_t layer, int state, double time, bool fresh) {
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = time;
    l.fresh = fresh;
    ++l.generation;
}

// Returns null for a missing controller, layer or state, including the index -1. Callers treat
// that as nothing to play.
const ControllerState* Animator::CurrentState(size_t layer) const {
    if (!controller_ || layer >= layers_.size()) return nullptr;
    const int state = layers_[layer].state;
    const auto& states = controller_->layers()[layer].states;
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return nullptr;
    return &states[static_cast<size_t>(state)];
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The keys are kept for the animator's lifetime, even across a reset or a new controller, so a
    // problem met every frame is logged once.
    if (warned_.insert(key).second) Log::Warning("Animator on '" + name() + "': " + message);
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning("Animator on '" + name() + "': Play('" + std::string(state) + "') without a controller");
        return;
    }
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Log::Warning("Animator on '" + name() + "': Play('" + std::string(state) + "') on layer " +
                     std::to_string(layer) + ", which does not exist");
        return;
    }
    const int found = controller_->FindState(layer, state);
    if (found < 0) {
        Log::Warning("Animator on '" + name() + "': no state '" + std::string(state) + "' on layer " +
                     std::to_string(layer));
        return;
    }
    // Negative start times are taken as 0.
    const double normalized = std::max(0.0f, normalizedTime);
    const double length = LengthOf(controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(found)]);
    // With a 2 second clip and a normalised time of 0.25 the playhead starts at 0.5 and is not
    // fresh, so an event at exactly 0.5 is skipped. From 0 the state is fresh and its events at 0
    // still fire.
    EnterState(static_cast<size_t>(layer), found, normalized * length, normalized <= 0);
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    const ControllerState* s = layer < 0 ? nullptr : CurrentState(static_cast<size_t>(layer));
    return s ? s->name : none;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const ControllerState* s = layer < 0 ? nullptr : CurrentState(static_cast<size_t>(layer));
    return s && s->name == state;
}

float Animator::normalizedTime(int layer) const {
    const ControllerState* s = layer < 0 ? nullptr : CurrentState(static_cast<size_t>(layer));
    if (!s) return 0;
    const double length = LengthOf(*s);
    if (length <= 0) return 1;
    // The stored time is not wrapped at the end of a loop, which is why the result can pass 1.
    return static_cast<float>(layers_[static_cast<size_t>(layer)].time / length);
}

// ---------------------------------------------------------------- parameters

int Animator::Parameter(std::string_view name, ParameterType type, const char* what) const {
    // Turns a name into an index into parameters_, or -1 with a warning when it is unknown or of
    // the wrong type. Setters then do nothing and getters answer false.
    if (!controller_) {
        WarnOnce(std::string("noController:") + what, std::string(what) + " without a controller");
        return -1;
    }
    const int p = controller_->FindParameter(name);
    if (p < 0) {
        WarnOnce("parameter:" + std::string(name), std::string(what) + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    if (controller_->parameters()[static_cast<size_t>(p)].type != type) {
        WarnOnce("type:" + std::string(name) + what,
                 std::string(what) + ": parameter '" + std::string(name) + "' is of another kind");
        return -1;
    }
    return p;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, ParameterType::Bool, "SetBool");
    if (p >= 0) parameters_[static_cast<size_t>(p)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Parameter(name, ParameterType::Bool, "GetBool");
    return p >= 0 && parameters_[static_cast<size_t>(p)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    const int p = Parameter(name, ParameterType::Trigger, "SetTrigger");
    if (p >= 0) parameters_[static_cast<size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int p = Parameter(name, ParameterType::Trigger, "ResetTrigger");
    if (p >= 0) parameters_[static_cast<size_t>(p)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int p = Parameter(name, ParameterType::Trigger, "IsTriggerSet");
    return p >= 0 && parameters_[static_cast<size_t>(p)] != 0;
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const ControllerTransition& t) const {
    // A transition without conditions passes: with an exit time it leaves at that point, without
    // one it leaves at the next check.
    for (const ControllerCondition& c : t.conditions) {
        const bool set = parameters_[static_cast<size_t>(c.parameter)] != 0;
        if (set != c.value) return false;
    }
    return true;
}

// Clears only the triggers this transition names and leaves bools alone. Parameters are shared by
// all layers and layers advance in order, so a trigger used up on layer 0 is no longer set when
// layer 1 is checked.
void Animator::ConsumeTriggers(const ControllerTransition& t) {
    for (const ControllerCondition& c : t.conditions)
        if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
            parameters_[static_cast<size_t>(c.parameter)] = 0;
}

bool Animator::AllowedFromAny(const ControllerTransition& t, const LayerState& layer) const {
    // A bool that stays true would otherwise restart its target state over and over. A trigger is
    // used up when taken, so it may restart the current state.
    return t.to != layer.state || t.usesTrigger;
}

// The first match wins: any-state transitions in their order, then the state's own. The caller
// must have checked that the layer has a valid state.
const ControllerTransition* Animator::FindImmediate(size_t layer) const {
    const ControllerLayer& data = controller_->layers()[layer];
    const LayerState& l = layers_[layer];
    for (const auto& t : data.fromAnyState)
        if (!t.exitTime && AllowedFromAny(t, l) && ConditionsHold(t)) return &t;
    for (const auto& t : data.states[static_cast<size_t>(l.state)].transitions)
        if (!t.exitTime && ConditionsHold(t)) return &t;
    return nullptr;
}

bool Animator::Runs() const {
    // Marked for the deferred destroy: its frame ends here, so no more events fire from it.
    return isActiveAndEnabled() && !pendingDestroy() && !gameObject()->pendingDestroy();
}

// Asked after outside code has run. The epoch and layer count are compared before the layer is
// indexed, because a reset or new controller may have replaced the list.
Animator::Flow Animator::Check(const Ref<Animator>& self, size_t layer, uint64_t generation, uint64_t epoch) const {
    if (!self) return Flow::Gone;
    if (epoch_ != epoch || layer >= layers_.size() || !Runs()) return Flow::Stopped;
    if (layers_[layer].generation != generation) return Flow::StateChanged;
    return Flow::Go;
}

Animator::Flow Animator::TakeTransition(size_t layer, const ControllerTransition& t) {
    // The state being left shows where it stopped, so values the next state leaves alone end
    // exactly there rather than at the last frame's sample.
    const Flow flow = ApplyPose(layer);
    // If writing the pose changed the state or stopped the animator, the transition is dropped and
    // its triggers stay set.
    if (flow != Flow::Go) return flow;
    ConsumeTriggers(t);
    EnterState(layer, t.to, 0, true);
    return Flow::Go;
}

// ---------------------------------------------------------------- the step

void Animator::Advance(float seconds) {
    if (!controller_ || layers_.empty()) return;
    // Holding the controller also keeps the states and transitions that AdvanceLayer refers to
    // alive.
    const ControllerRef keep = controller_;  // an event may set another controller meanwhile
    const double dt = std::max(0.0, static_cast<double>(seconds) * speed_);
    for (size_t i = 0; i < keep->layers().size(); ++i) {
        // Later layers write after earlier ones, so they win where both animate the same value. A
        // state change on one layer does not keep the others from advancing.
        const Flow flow = AdvanceLayer(i, dt);
        if (flow == Flow::Gone || flow == Flow::Stopped) return;
    }
}

// Each turn of the loop either takes a transition or plays up to the next exit or the end of the
// frame. For example, at 0.9 in a 1 second clip with exit time 1, a step of 0.25 plays 0.1 and
// hands 0.15 to the next state.
Animator::Flow Animator::AdvanceLayer(size_t layer, double seconds) {
    double remaining = seconds;
    int transitions = 0;
    const ControllerLayer& data = controller_->layers()[layer];
    while (true) {
        const ControllerState* state = CurrentState(layer);
        if (!state) return Flow::Go;
        // What is left of the frame is dropped and the state reached so far is shown; the next
        // frame starts again from there.
        if (transitions > kMaxTransitionsPerFrame) {
            WarnOnce("loop:" + data.name, "transitions on layer '" + data.name + "' run in a loop");
            break;
        }

        // Immediate transitions come before any time is played, so they use up none of the frame.
        // The new state is then checked in the same way.
        if (const ControllerTransition* now = FindImmediate(layer)) {
            ++transitions;
            const Flow flow = TakeTransition(layer, *now);
            if (flow == Flow::StateChanged) break;
            if (flow != Flow::Go) return flow;
            continue;
        }

        LayerState& l = layers_[layer];
        const double from = l.time;
        const double to = from + remaining;
        const ControllerTransition* exit = nullptr;
        double exitAt = 0;
        // Keeps the earliest exit in this step. On a tie the one considered first stays, so
        // any-state transitions win over the state's own.
        auto consider = [&](const ControllerTransition& t, bool fromAny) {
            if (!t.exitTime || (fromAny && !AllowedFromAny(t, l)) || !ConditionsHold(t)) return;
            const std::optional<double> at = ExitCrossing(*state, *t.exitTime, from, to, l.fresh);
            if (at && (!exit || *at < exitAt)) {
                exit = &t;
                exitAt = *at;
            }
        };
        for (const auto& t : data.fromAnyState) consider(t, true);
        for (const auto& t : state->transitions) consider(t, false);

        const double end = exit ? exitAt : to;
        // With no time to play (time scale 0) a state that stays fires nothing.
        if (!exit && to <= from) break;
        // Runs before the transition, so events exactly at the exit point still fire. The exit was
        // chosen beforehand: parameters changed by a handler affect only later checks.
        const Flow flow = FireEvents(layer, from, end, l.fresh);
        if (flow == Flow::StateChanged) break;
        if (flow != Flow::Go) return flow;
        LayerState& after = layers_[layer];
        // Firing events left the time at the last event, so it is moved on to the end of the
        // stretch.
        after.time = end;
        after.fresh = false;
        if (!exit) break;

        // The exit may lie up to kEpsilon past the end of the step, which would make the rest
        // slightly negative.
        remaining = std::max(0.0, to - end);
        ++transitions;
        const Flow taken = TakeTransition(layer, *exit);
        if (taken == Flow::StateChanged) break;
        if (taken != Flow::Go) return taken;
    }
    // Also reached when outside code switched the state, so the new state is shown in this frame
    // although its time starts moving in the next.
    return ApplyPose(layer);
}

// Fires the clip events between two state times. On a 1 second loop with events at 0 and 0.5, a
// step from 0.9 to 2.1 fires at 1.0, 1.5 and 2.0.
Animator::Flow Animator::FireEvents(size_t layer, double from, double to, bool fresh) {
    const ControllerState* state = CurrentState(layer);
    if (!state || !state->clip || state->clip->events().empty()) return Flow::Go;
    // Own reference, so the clip outlives a handler that sets another controller.
    const ClipRef clip = state->clip;
    const double length = clip->length();
    // An event exactly at the start belongs to a state just started from its beginning; after
    // that each step owns the events after its start, up to and including its end.
    const double low = fresh ? from - kEpsilon : from + kEpsilon;
    const double high = to + kEpsilon;
    const Ref<Animator> self(this);
    const uint64_t generation = layers_[layer].generation;
    const uint64_t epoch = epoch_;

    auto fire = [&](const AnimationEvent& e, double at) {
        LayerState& l = layers_[layer];
        l.time = std::max(at, from);  // what normalizedTime() tells the handler
        // If the handler disables this component, playback later resumes from this event's time
        // without firing it again.
        l.fresh = false;
        const CallArg arg = e.text ? CallArg(*e.text) : CallArg{};
        // Nothing ran when no component took the call, so this animator is still there.
        if (!gameObject()->SendMessage(e.method, arg))
            WarnOnce("event:" + e.method, "no component has the method '" + e.method + "' that an event of state '" +
                                              state->name + "' calls");
        if (!self) return Flow::Gone;  // the handler destroyed this animator: touch nothing more
        return Check(self, layer, generation, epoch);
    };
    auto inside = [&](double at) { return (fresh ? at >= low : at > low) && at <= high; };

    // Without a loop, event times are state times, so each event lies in at most one step.
    if (!clip->loop() || length <= 0) {
        for (const AnimationEvent& e : clip->events())
            if (inside(e.time))
                if (const Flow f = fire(e, e.time); f != Flow::Go) return f;
        return Flow::Go;
    }
    // Starts at the run that contains the beginning of the step and skips the earlier ones.
    double run = std::floor(std::max(0.0, low) / length);
    const double lastRun = std::floor(high / length);
    if (lastRun - run > kMaxWrapsPerFrame) {
        WarnOnce("wraps:" + state->name, "state '" + state->name + "' loops too often in one frame for its events");
        // The oldest runs are given up and the latest ones kept.
        run = lastRun - kMaxWrapsPerFrame;
    }
    for (; run <= lastRun; run += 1) {
        for (const AnimationEvent& e : clip->events()) {
            const double at = run * length + e.time;
            if (inside(at))
                if (const Flow f = fire(e, at); f != Flow::Go) return f;
        }
    }
    return Flow::Go;
}

// ---------------------------------------------------------------- writing values

void Animator::Bind(LayerState& layer, const AnimationClip& clip) {
    // Clears the cached objects and setters of the previous clip, leaving one binding per track at
    // the same index.
    layer.bindings.assign(clip.tracks().size(), Binding{});
    layer.boundClip = &clip;
    for (size_t i = 0; i < clip.tracks().size(); ++i) {
        const AnimationTrack& track = clip.tracks()[i];
        Binding& b = layer.bindings[i];
        // Transform and active tracks need no setter; ApplyPose writes them directly. When no
        // setter is found, the track is skipped there.
        if (track.target == TrackTarget::Float) {
            b.floatSetter = AnimatedProperty::FindFloat(track.component, track.property);
            if (!b.floatSetter)
                WarnOnce("property:" + track.component + "." + track.property,
                         "no animated property '" + track.component + "." + track.property + "' is registered");
        } else if (track.target == TrackTarget::Text) {
            b.textSetter = AnimatedProperty::FindText(track.component, track.property);
            if (!b.textSetter)
                WarnOnce("property:" + track.component + "." + track.property,
                         "no animated property '" + track.component + "." + track.property + "' is registered");
        }
    }
}

GameObject* Animator::Resolve(LayerState& layer, size_t track, const AnimationTrack& data) {
    Binding& b = layer.bindings[track];
    // A found object is reused until it is destroyed, then the path is searched again. A missing
    // one is searched for on every pose, so it is picked up once it appears.
    if (GameObject* o = b.object.get()) return o;
    GameObject* found = data.path.empty() ? gameObject() : gameObject()->Find(data.path);
    if (!found) {
        WarnOnce("path:" + data.path, "no object at '" + data.path + "' below it for a track");
        return nullptr;
    }
    b.object = found;
    return found;
}

Animator::Flow Animator::ApplyPose(size_t layer) {
    const ControllerState* state = CurrentState(layer);
    // A state without a clip writes nothing, so objects keep the values they have.
    if (!state || !state->clip) return Flow::Go;
    const ClipRef clip = state->clip;
    {
        LayerState& l = layers_[layer];
        // Looks setters up again only when the layer plays another clip than the one last bound.
        if (l.boundClip != clip.get() || l.bindings.size() != clip->tracks().size()) Bind(l, *clip);
    }
    // Sampled once, so all tracks show the same moment even if code run by an Active track moves
    // the playhead.
    const float t = clip->SampleTime(layers_[layer].time);
    const Ref<Animator> self(this);
    const uint64_t generation = layers_[layer].generation;
    const uint64_t epoch = epoch_;

    for (size_t i = 0; i < clip->tracks().size(); ++i) {
        const AnimationTrack& track = clip->tracks()[i];
        GameObject* target = Resolve(layers_[layer], i, track);
        if (!target) continue;
        switch (track.target) {
            case TrackTarget::Position:
            case TrackTarget::Scale: {
                Transform* tr = target->transform();
                const bool position = track.target == TrackTarget::Position;
                // Starts from the current value, so an axis without a curve keeps what it has. A
                // track with only a y curve leaves x and z alone.
                Vector3 v = position ? tr->localPosition() : tr->localScale();
                if (!track.curves[0].empty()) v.x = track.curves[0].Evaluate(t);
                if (!track.curves[1].empty()) v.y = track.curves[1].Evaluate(t);
                if (!track.curves[2].empty()) v.z = track.curves[2].Evaluate(t);
                if (position)
                    tr->SetLocalPosition(v);
                else
                    tr->SetLocalScale(v);
                break;
            }
            case TrackTarget::Rotation:
                if (!track.curves[0].empty()) target->transform()->SetLocalRotation(track.curves[0].Evaluate(t));
                break;
            case TrackTarget::Active: {
                if (track.curves[0].empty()) break;
                // A curve value of 0.5 or more means active, so 0.49 hides the object and 0.5
                // shows it.
                const bool on = track.curves[0].Evaluate(t) >= 0.5f;
                if (target->activeSelf() == on) break;
                // Waking or hiding objects runs their code, which may reach this animator.
                target->SetActive(on);
                if (!self) return Flow::Gone;
                // When the track hides this animator's own object the result is Stopped, and the
                // remaining tracks are not written.
                if (const Flow f = Check(self, layer, generation, epoch); f != Flow::Go) return f;
                break;
            }
            case TrackTarget::Float: {
                const Binding& b = layers_[layer].bindings[i];
                // A setter that returns false is taken to mean that the target lacks the
                // component; the other tracks still go on.
                if (b.floatSetter && !track.curves[0].empty() && !b.floatSetter(*target, track.curves[0].Evaluate(t)))
                    WarnOnce("component:" + track.path + ":" + track.component,
                             "no component '" + track.component + "' on '" + target->name() + "' for a track");
                break;
            }
            case TrackTarget::Text: {
                const Binding& b = layers_[layer].bindings[i];
                if (b.textSetter && !track.text.empty() && !b.textSetter(*target, track.text.Evaluate(t)))
                    WarnOnce("component:" + track.path + ":" + track.component,
                             "no component '" + track.component + "' on '" + target->name() + "' for a track");
                break;
            }
        }
    }
    return Flow::Go;
}

}  // namespace engine
