#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Routine;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition, Routine };

// The scheduler's record of one running routine.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Ref<Component> host;
    std::string name;             // empty for routines started as objects
    WaitKind wait = WaitKind::None;
    double until = 0;             // for the timed waits
    int suspendFrame = 0;         // frame in which the routine last suspended
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;           // the routine this one waits for
    bool ownsAwaited = false;                        // a nested routine: stopped with this one
    std::vector<std::weak_ptr<RoutineState>> waiters; // routines waiting for this one
    bool running = false;
    bool done = false;
    bool stopped = false;
};

// A handle to a started routine: lets its starter wait for it or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// Waits a routine can co_await.
struct WaitForSeconds { float seconds; };          // game time; 0 or less resumes next frame
struct WaitForSecondsRealtime { float seconds; };  // real time, runs while game time is frozen
struct NextFrame {};
struct EndOfFrame {};                              // after LateUpdate of this frame
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// A timed routine: a C++20 coroutine run by the engine's scheduler, one step per frame at most.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        WaitKind kind;
        double amount;
        std::function<bool()> condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct RoutineAwaiter {
        promise_type* promise;
        std::shared_ptr<RoutineState> other;
        bool await_ready() const noexcept { return !other || other->done; }
        bool await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        promise_type* promise;
        Handle nested;
        std::shared_ptr<RoutineState> started;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForSeconds w) { return {this, WaitKind::GameSeconds, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {this, WaitKind::RealSeconds, w.seconds, {}}; }
        WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0, {}}; }
        WaitAwaiter await_transform(EndOfFrame) { return {this, WaitKind::EndOfFrame, 0, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {this, WaitKind::Condition, 0, std::move(w.condition)}; }
        WaitAwaiter await_transform(WaitWhile w) {
            return {this, WaitKind::Condition, 0, [c = std::move(w.condition)] { return !c(); }};
        }
        RoutineAwaiter await_transform(const RoutineHandle& h) { return {this, h.state()}; }
        // co_await on a routine object runs it on the same host and waits for its end.
        NestedAwaiter await_transform(Routine&& r) { return {this, r.Release(), nullptr}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    static Routine Adopt(Handle h) { return Routine(h); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
