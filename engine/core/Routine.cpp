/*
 * Suspends routines by writing into their RoutineState what they wait for: a time, a condition or
 * another routine. A routine being waited for holds weak links back to its waiters, so it does not
 * keep them alive. In the two awaiters that return bool, false resumes the caller at once and true
 * leaves it suspended.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, the way to reach its text from here; it is logged
        // and goes no further.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = state && !state->name.empty() ? state->name : std::string("routine");
    Log::Error("Exception in " + name + ": " + what);
}

void Routine::WaitAwaiter::await_suspend(Handle) noexcept {
    RoutineState* s = promise->state;
    if (!s) return;
    const TimeState& t = Engine::Current().time();
    s->suspendFrame = t.frameCount;
    s->wait = kind;
    s->condition = std::move(condition);
    // The end is stored as an absolute time: at time 10 an amount of 2 gives until = 12. Zero or
    // less becomes a wait for the next frame.
    if (kind == WaitKind::GameSeconds) {
        if (amount <= 0)
            s->wait = WaitKind::NextFrame;
        else
            s->until = t.time + amount;
    } else if (kind == WaitKind::RealSeconds) {
        if (amount <= 0)
            s->wait = WaitKind::NextFrame;
        else
            s->until = t.realtimeSinceStartup + amount;
    }
}

bool Routine::RoutineAwaiter::await_suspend(Handle) noexcept {
    RoutineState* s = promise->state;
    // A routine that is missing, done or stopped leaves nothing to wait for, so the caller runs
    // on.
    if (!s || !other || other->done || other->stopped) return false;
    s->suspendFrame = Engine::Current().time().frameCount;
    s->wait = WaitKind::Routine;
    s->awaited = other;
    // This routine was started elsewhere and is only watched; NestedAwaiter sets the flag to true
    // for the one it starts itself.
    s->ownsAwaited = false;
    other->waiters.push_back(s->weak_from_this());
    return true;
}

bool Routine::NestedAwaiter::await_suspend(Handle) noexcept {
    RoutineState* s = promise->state;
    if (!s || !nested) return false;
    Component* host = s->host.get();
    if (!host) {
        nested.destroy();
        return false;
    }
    // The nested routine runs on the same host; its first step runs now.
    RoutineHandle h = host->StartCoroutine(Routine::Adopt(nested));
    nested = {};
    started = h.state();
    // The first step may already have finished the nested routine, in which case no wait is
    // recorded and the parent continues straight away.
    if (!started || started->done || started->stopped) return false;
    s->suspendFrame = Engine::Current().time().frameCount;
    s->wait = WaitKind::Routine;
    s->awaited = started;
    s->ownsAwaited = true;
    started->waiters.push_back(s->weak_from_this());
    return true;
}

}  // namespace engine
