/*
 * Gives a component its calls by name and passes its routines, delayed calls and enabling on to
 * the running engine. A name is looked up in the class table and its argument converted before the
 * handler runs. The engine owns the schedules; the component holds weak references to its
 * routines, and its destructor stops those and leaves the engine's update list.
 */
#include "engine/core/Component.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"

namespace engine {

// The empty end of each chain. As a local static it is built on first use, so derived tables can
// extend it whatever the order of static initialisation.
const ClassTable& Component::StaticTable() {
    static const ClassTable table;
    return table;
}

Component::~Component() {
    // A component may go when no engine is current, and Current would end the program then.
    if (Engine* engine = Engine::TryCurrent()) {
        engine->StopRoutinesOf(this, {}, true);
        engine->UnregisterComponent(this);
    }
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    NoteLayoutChange();
    // On an inactive or not yet woken object just the flag changes; the engine reads it when it
    // wakes or activates the object, and sends OnEnable then.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awakened_) return;
    if (enabled)
        Engine::Current().EnableComponent(this);
    else
        Engine::Current().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::CallMethod(std::string_view name, const CallArg& arg) {
    const ClassTable::Entry* entry = Table().FindMethod(name);
    if (!entry) return false;
    CallArg converted;
    if (!ConvertArg(arg, entry->kind, converted)) {
        Log::Warning("Call of '" + std::string(name) + "' on '" + this->name() + "': the argument does not fit");
        return false;
    }
    try {
        entry->method(*this, converted);
    } catch (const std::exception& e) {
        Log::Error("Exception in '" + std::string(name) + "' on '" + this->name() + "': " + e.what());
    }
    // True even after an exception: the result tells that the method was found and called, not
    // that it succeeded.
    return true;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine), {});
}

RoutineHandle Component::StartCoroutine(std::string_view name, const CallArg& arg) {
    const ClassTable::Entry* entry = Table().FindRoutine(name);
    if (!entry) {
        Log::Error("No routine named '" + std::string(name) + "' on '" + this->name() + "'");
        return {};
    }
    CallArg converted;
    if (!ConvertArg(arg, entry->kind, converted)) {
        Log::Error("Routine '" + std::string(name) + "' on '" + this->name() + "': the argument does not fit");
        return {};
    }
    // Checked before entry->routine runs, so that no coroutine is created for an inactive host.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Routine '" + std::string(name) + "' not started: '" + this->name() + "' is inactive");
        return {};
    }
    return Engine::Current().StartRoutine(this, entry->routine(*this, converted), std::string(name));
}

void Component::StopCoroutine(std::string_view name) { Engine::Current().StopRoutinesOf(this, name, false); }

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (handle.state()) Engine::Current().StopRoutine(handle.state());
}

void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(this, {}, true); }

int Component::runningRoutineCount() const {
    int n = 0;
    // Finished routines stay in this list until the next StartRoutine prunes it, so they are
    // filtered out here.
    for (const auto& weak : routines_)
        if (auto s = weak.lock(); s && !s->done && !s->stopped) ++n;
    return n;
}

// The negative repeat marks a single call; RunInvokes cancels the entry just before making it.
void Component::Invoke(std::string_view name, float delaySeconds) {
    Engine::Current().AddInvoke(this, name, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    Engine::Current().AddInvoke(this, name, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelInvokes(this, name, false); }
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().HasInvoke(this, name); }

}  // namespace engine
