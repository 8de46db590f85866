/*
 * Runs delayed calls and routines by id. Timers and wait lists hold ids and tokens, and the tables
 * invokes_ and routines_ decide on firing whether the target still exists. A wait parks the
 * routine's innermost frame under a new token; a later phase passes that token to Resume, which
 * runs the routine to its next wait or hands it to Finish. SetFrame must come before a frame's
 * phases, since due times and the rule that a queued wait does not end in the frame it began in
 * both depend on its values.
 */
#include "engine/waiting/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/reflection/MethodInfo.h"
#include "engine/reflection/TypeInfo.h"

namespace engine {

Scheduler::~Scheduler() {
    // Destroying a frame runs the destructors of its locals. With the table moved out first, a
    // Stop called from one of them finds no record and cannot destroy a frame twice.
    auto routines = std::move(routines_);
    for (auto& [id, state] : routines) state->root.destroy();
}

void Scheduler::SetFrame(int64_t frame, int64_t gameMicros, int64_t realMicros) {
    frame_ = frame;
    gameNow_ = gameMicros;
    realNow_ = realMicros;
}

void Scheduler::Push(TimerQueue& queue, int64_t delayMicros, uint64_t target, uint32_t token,
                     TimerKind kind) {
    // Only the game queue runs on game time; the other two use real time. A delay of 500000 at
    // 2000000 falls due at 2500000.
    int64_t now = &queue == &gameTimers_ ? gameNow_ : realNow_;
    TimerEntry e{now + std::max<int64_t>(delayMicros, 0), seq_++, target, token, kind, frame_};
    // While a queue is being drained, what is added waits outside it, so that a wait started
    // this frame is neither popped again this frame nor pushed twice.
    if (&queue == draining_)
        staged_.push_back(e);
    else
        queue.Push(e, now);
}

// --- delayed calls ---

void Scheduler::Invoke(Component& owner, const MethodInfo& method, int64_t delayMicros,
                       int64_t repeatMicros) {
    uint64_t id = nextId_++;
    invokes_.emplace(id, InvokeRecord{&owner, owner.id(), &method, repeatMicros});
    owned_[owner.id()].invokes.push_back(id);
    // The token is 0 because FireInvoke checks the id alone.
    Push(gameTimers_, delayMicros, id, 0, TimerKind::Invoke);
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view method) {
    auto it = owned_.find(owner.id());
    if (it == owned_.end()) return;
    auto& list = it->second.invokes;
    // Only the record and the owner's id are removed. The timer entry stays queued and is dropped
    // when FireInvoke finds no record for it.
    std::erase_if(list, [&](uint64_t id) {
        auto rec = invokes_.find(id);
        if (rec == invokes_.end()) return true;
        if (!method.empty() && rec->second.method->name != method) return false;
        invokes_.erase(rec);
        return true;
    });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    auto it = owned_.find(owner.id());
    if (it == owned_.end()) return false;
    return std::any_of(it->second.invokes.begin(), it->second.invokes.end(), [&](uint64_t id) {
        auto rec = invokes_.find(id);
        return rec != invokes_.end() && (method.empty() || rec->second.method->name == method);
    });
}

void Scheduler::FireInvoke(uint64_t invokeId) {
    auto it = invokes_.find(invokeId);
    if (it == invokes_.end()) return;  // cancelled
    // A copy, because the erase below or a method that cancels itself removes the record while the
    // call and the error message still need it.
    InvokeRecord rec = it->second;
    // Reschedule (or forget) before the call, so that the method may cancel itself.
    if (rec.repeatMicros >= 0) {
        // A negative interval means a single call. The next one is counted from the current
        // frame's time, not from the missed due time: due at 1000, run at 1016 with an interval of
        // 100, it comes due at 1116. A long frame therefore gives one call, not a burst.
        Push(gameTimers_, rec.repeatMicros, invokeId, 0, TimerKind::Invoke);
    } else {
        invokes_.erase(it);
        if (auto own = owned_.find(rec.ownerId); own != owned_.end())
            Forget(own->second.invokes, invokeId);
    }
    std::string error = rec.method->invoke(*rec.owner, Value{});
    if (!error.empty())
        Log::Error("delayed call " + rec.owner->Type().name + "." + rec.method->name + ": " +
                   error);
}

// --- routines ---

RoutineHandle Scheduler::Start(Component& owner, Routine routine, RoutineKind kind) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    uint64_t id = nextId_++;
    state->id = id;
    state->scheduler = this;
    state->owner = &owner;
    state->ownerId = owner.id();
    state->kind = kind;
    state->root = routine.Release();
    // Must precede the first resume, because awaiters find the scheduler through the promise's
    // state.
    state->root.promise().state = state.get();
    state->leaf = state->root;
    // Read now, as the next statement moves the record into the table.
    uint32_t token = state->waitToken;
    routines_.emplace(id, std::move(state));
    owned_[owner.id()].routines.push_back(id);
    Resume(id, token);  // runs to its first wait, as a call would
    // The routine may already have ended; its handle then matches no record, so IsRunning is false
    // and Stop does nothing.
    return RoutineHandle{id};
}

void Scheduler::Resume(uint64_t routineId, uint32_t token) {
    auto it = routines_.find(routineId);
    if (it == routines_.end()) return;
    RoutineState& state = *it->second;
    // A different token means the entry belongs to an earlier wait. The running check keeps a
    // routine from being resumed from inside its own run, which is undefined for a coroutine that
    // is not suspended.
    if (state.waitToken != token || state.running) return;
    state.running = true;
    state.condition = nullptr;
    state.leaf.resume();
    state.running = false;
    // Control returns here when the routine waits, ends or fails, and also covers a Stop requested
    // while it ran.
    if (state.failed || state.stopRequested || state.root.done()) Finish(state);
}

void Scheduler::Finish(RoutineState& state) {
    uint64_t id = state.id;
    if (auto own = owned_.find(state.ownerId); own != owned_.end())
        Forget(own->second.routines, id);
    // The extracted node keeps the record alive until this function returns, so promises pointing
    // at it stay valid while the frame is destroyed. Child routines held in the root's frame go
    // with it.
    auto node = routines_.extract(id);
    // Destroying the frame runs the routine's destructors, which may stop other routines:
    // the record is already out of the table by then.
    node.mapped()->root.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    // A routine may be stopped by code it is itself calling. Its frame is not suspended then, and
    // destroying it would be undefined.
    if (it->second->running) {
        it->second->stopRequested = true;  // finished when its resume returns
        return;
    }
    Finish(*it->second);
}

void Scheduler::StopAll(const Component& owner, bool coroutinesOnly) {
    auto own = owned_.find(owner.id());
    if (own == owned_.end()) return;
    // Iterates over a copy because Finish edits the owner's list. Each id is looked up again, as
    // ending one routine may have ended others.
    std::vector<uint64_t> ids = own->second.routines;
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end()) continue;
        if (coroutinesOnly && it->second->kind != RoutineKind::Coroutine) continue;
        Stop(RoutineHandle{id});
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = routines_.find(handle.id);
    // A routine asked to stop counts as ended, even while its last run is still on the stack.
    return it != routines_.end() && !it->second->stopRequested;
}

void Scheduler::OwnerDestroyed(const Component& owner) {
    CancelInvokes(owner, {});
    StopAll(owner, false);
    auto own = owned_.find(owner.id());
    if (own != owned_.end() && own->second.invokes.empty() && own->second.routines.empty())
        owned_.erase(own);
}

// Fills the gap with the last element, so order is not kept: removing 2 from 1, 2, 3, 4 leaves 1,
// 4, 3.
void Scheduler::Forget(std::vector<uint64_t>& list, uint64_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

// --- waits ---

uint32_t Scheduler::BeginWait(RoutineState& state, std::coroutine_handle<> leaf) {
    state.leaf = leaf;
    // The new token outdates earlier entries: once it is 4, an entry carrying 3 is ignored by
    // Resume. A result of 0 tells the Wait methods to queue nothing.
    ++state.waitToken;
    // A stopped routine parks here and is destroyed when its resume returns.
    return (state.stopRequested || state.failed) ? 0 : state.waitToken;
}

void Scheduler::WaitGame(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros) {
    if (uint32_t token = BeginWait(state, leaf))
        Push(gameTimers_, delayMicros, state.id, token, TimerKind::Routine);
}

void Scheduler::WaitReal(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros) {
    if (uint32_t token = BeginWait(state, leaf))
        Push(realTimers_, delayMicros, state.id, token, TimerKind::Routine);
}

void Scheduler::WaitDelay(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros) {
    if (uint32_t token = BeginWait(state, leaf))
        Push(delayTimers_, delayMicros, state.id, token, TimerKind::Routine);
}

void Scheduler::WaitNextFrame(RoutineState& state, std::coroutine_handle<> leaf) {
    if (uint32_t token = BeginWait(state, leaf)) nextFrame_.push_back({state.id, token, frame_});
}

void Scheduler::WaitCondition(RoutineState& state, std::coroutine_handle<> leaf,
                              std::function<bool()> condition) {
    if (uint32_t token = BeginWait(state, leaf)) {
        state.condition = std::move(condition);
        conditions_.push_back({state.id, token, frame_});
    }
}

// --- phases ---

template <class Fn>
void Scheduler::DrainDue(TimerQueue& queue, int64_t now, Fn&& fire) {
    queue.Advance(now);
    // From here on Push sends new entries for this queue to staged_.
    draining_ = &queue;
    std::vector<TimerEntry> later;
    while (queue.HasDue(now)) {
        TimerEntry e = queue.PopDue();
        // An entry made earlier in this same frame can already be due, such as a zero-second wait
        // begun before this phase. It is held aside until the loop ends; pushed back at once, it
        // would stay due and the loop would not finish.
        if (e.frame >= frame_) {
            later.push_back(e);
            continue;
        }
        fire(e);
    }
    draining_ = nullptr;
    for (const TimerEntry& e : later) queue.Push(e, now);
    for (const TimerEntry& e : staged_) queue.Push(e, now);
    staged_.clear();
}

void Scheduler::RunFrameStart() {
    DrainDue(delayTimers_, realNow_, [this](const TimerEntry& e) { Resume(e.target, e.token); });
}

void Scheduler::RunAfterUpdate() {
    DrainDue(gameTimers_, gameNow_, [this](const TimerEntry& e) {
        if (e.kind == TimerKind::Invoke)
            FireInvoke(e.target);
        else
            Resume(e.target, e.token);
    });
    DrainDue(realTimers_, realNow_, [this](const TimerEntry& e) { Resume(e.target, e.token); });
    // A routine resumed by a timer above may queue a frame wait or a condition now. The frame
    // number stored with it makes the two passes below leave it for the next frame.
    RunFrameWaits();
    RunConditions();
}

void Scheduler::RunFrameWaits() {
    std::vector<FrameWait> waits;
    // Swapping gives resumed routines an empty list to add to, so the one being walked does not
    // change.
    waits.swap(nextFrame_);
    for (const FrameWait& w : waits) {
        if (w.frame >= frame_)
            nextFrame_.push_back(w);
        else
            Resume(w.routine, w.token);
    }
}

void Scheduler::RunConditions() {
    std::vector<FrameWait> waits;
    waits.swap(conditions_);
    for (const FrameWait& w : waits) {
        auto it = routines_.find(w.routine);
        // Entries of ended or since resumed routines are dropped here, not queued again.
        if (it == routines_.end() || it->second->waitToken != w.token) continue;  // stale
        // The frame test comes first, so a condition is not evaluated again in the frame its wait
        // began.
        if (w.frame >= frame_ || !it->second->condition || !it->second->condition()) {
            conditions_.push_back(w);
            continue;
        }
        Resume(w.routine, w.token);
    }
}

}  // namespace engine
