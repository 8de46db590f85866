/*
 * Implements the coroutine side of routines: who owns a frame, how control passes between a child
 * and the parent awaiting it, and how each awaiter turns into a scheduler call. Parent and child
 * share the root's RoutineState, which is how a nested wait reaches the scheduler and how an error
 * in a child ends the whole chain.
 */
#include "engine/waiting/Routine.h"

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/waiting/Scheduler.h"

namespace engine {

namespace {

int64_t SecondsToMicros(float seconds) {
    // Written as a negated test so that NaN also gives 0; 0.25 seconds gives 250000.
    if (!(seconds > 0.0f)) return 0;
    return std::llround(static_cast<double>(seconds) * 1e6);
}

RoutineState* StateOf(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    if (!state) Log::Error("a routine waited without having been started by a component");
    return state;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    bool failed = promise.state && promise.state->failed;
    // After a failure the parent is not resumed. Control falls back to Scheduler::Resume, which
    // sees the flag and destroys the root.
    if (promise.continuation && !failed) return promise.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, to reach its message.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) {
        state->failed = true;
        std::string owner =
            state->owner ? state->owner->gameObject().Path() + ":" + state->owner->Type().name
                         : "?";
        Log::Error("routine of " + owner + " stopped by an error: " + what);
    } else {
        Log::Error("routine stopped by an error: " + what);
    }
}

#if defined(__clang__)
// The child resumes its parent from its final suspend (FinalAwaiter), by symmetric transfer.
ChildSuspend Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    // The child needs the state before it runs, since its own waits look up the scheduler through
    // it.
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}
#else
// The child runs inline with no continuation; only if it suspends does it learn whom to
// resume, so finishing children never nest resumptions on the stack.
ChildSuspend Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = nullptr;
    child.resume();
    // True keeps the parent suspended, so a failed child stops it too; false below lets it carry
    // on at once.
    if (state && state->failed) return true;
    if (child.done()) return false;
    child.promise().continuation = parent;
    return true;
}
#endif

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    if (auto* s = StateOf(h)) s->scheduler->WaitGame(*s, h, SecondsToMicros(seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    if (auto* s = StateOf(h)) s->scheduler->WaitReal(*s, h, SecondsToMicros(seconds));
}

void WaitForNextFrame::await_suspend(Routine::Handle h) const {
    if (auto* s = StateOf(h)) s->scheduler->WaitNextFrame(*s, h);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    if (auto* s = StateOf(h)) s->scheduler->WaitCondition(*s, h, condition);
}

void Delay::await_suspend(Routine::Handle h) const {
    // Widening before multiplying avoids int overflow: 3000000 ms is 3000000000 microseconds.
    int64_t micros = milliseconds > 0 ? static_cast<int64_t>(milliseconds) * 1000 : 0;
    if (auto* s = StateOf(h)) s->scheduler->WaitDelay(*s, h, micros);
}

}  // namespace engine
