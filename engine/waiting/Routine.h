#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

// What awaiting a child routine hands back on suspending (see Routine::ChildAwaiter).
#if defined(__clang__)
using ChildSuspend = std::coroutine_handle<>;
#else
using ChildSuspend = bool;
#endif

// A step-wise routine or awaited sequence: a C++20 coroutine that a component starts with
// StartCoroutine (stops on deactivation) or RunAsync (survives it). Inside, co_await one of
// WaitForSeconds, WaitForSecondsRealtime, WaitForNextFrame, WaitUntil, Delay, or another
// Routine, which then runs as part of this one.
//
// Pass what a routine needs as parameters, never as lambda captures: a coroutine lambda's
// captures live in the closure, which is gone by the first resume.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;         // the running root routine's record
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a routine runs it at once; the caller goes on when it ends, at once if it ends
    // without waiting. Clang transfers to the child and back as tail calls, so a chain of
    // children keeps a flat stack; g++ 12 does not guarantee that tail call, so there the
    // child runs inline and the caller suspends only if the child does.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        ChildSuspend await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

  private:
    Handle handle_;
};

// Identifies a started routine for StopCoroutine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// --- what a routine can wait for ---

// Game-time seconds: scaled by the time scale, frozen at 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Real-time seconds, resumed in the routine phase after the frame's updates.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// One frame: resumes in the routine phase of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase; resumes the first frame it holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// An awaited real-time delay in milliseconds: resumes at the start of the first frame after
// it is due, whatever the time scale.
struct Delay {
    int milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
