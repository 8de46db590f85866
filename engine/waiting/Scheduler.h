#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/waiting/Routine.h"
#include "engine/waiting/RoutineState.h"
#include "engine/waiting/TimerQueue.h"

namespace engine {

class Component;
struct MethodInfo;

// Owns every delayed call and routine of a world. Timed waits sit in heaps, so a frame costs
// in proportion to what falls due, not to what is pending.
class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The clock readings of the frame being run, in microseconds.
    void SetFrame(int64_t frame, int64_t gameMicros, int64_t realMicros);
    int64_t frame() const { return frame_; }
    int64_t gameMicros() const { return gameNow_; }
    int64_t realMicros() const { return realNow_; }

    // --- delayed calls ---
    void Invoke(Component& owner, const MethodInfo& method, int64_t delayMicros,
                int64_t repeatMicros);
    void CancelInvokes(const Component& owner, std::string_view method);  // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // --- routines ---
    RoutineHandle Start(Component& owner, Routine routine, RoutineKind kind);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner, bool coroutinesOnly);
    bool IsRunning(RoutineHandle handle) const;

    // Owner lifecycle: deactivation stops coroutines; destruction ends everything it owns.
    void OwnerDeactivated(const Component& owner) { StopAll(owner, true); }
    void OwnerDestroyed(const Component& owner);

    // --- called by awaiters from inside a routine ---
    void WaitGame(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros);
    void WaitReal(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros);
    void WaitDelay(RoutineState& state, std::coroutine_handle<> leaf, int64_t delayMicros);
    void WaitNextFrame(RoutineState& state, std::coroutine_handle<> leaf);
    void WaitCondition(RoutineState& state, std::coroutine_handle<> leaf,
                       std::function<bool()> condition);

    // --- per-frame phases ---
    void RunFrameStart();   // due awaited delays
    void RunAfterUpdate();  // due delayed calls, then routines

    size_t PendingInvokes() const { return invokes_.size(); }
    size_t RunningRoutines() const { return routines_.size(); }

  private:
    struct InvokeRecord {
        Component* owner;
        uint64_t ownerId;
        const MethodInfo* method;
        int64_t repeatMicros;
    };
    struct Owned {
        std::vector<uint64_t> invokes;
        std::vector<uint64_t> routines;
    };
    struct FrameWait {
        uint64_t routine;
        uint32_t token;
        int64_t frame;
    };

    void Push(TimerQueue& queue, int64_t delayMicros, uint64_t target, uint32_t token,
              TimerKind kind);
    template <class Fn>
    void DrainDue(TimerQueue& queue, int64_t now, Fn&& fire);
    uint32_t BeginWait(RoutineState& state, std::coroutine_handle<> leaf);
    void Resume(uint64_t routineId, uint32_t token);
    void FireInvoke(uint64_t invokeId);
    void Finish(RoutineState& state);
    void Forget(std::vector<uint64_t>& list, uint64_t id);
    void RunFrameWaits();
    void RunConditions();

    int64_t frame_ = 0;
    int64_t gameNow_ = 0;
    int64_t realNow_ = 0;
    uint64_t nextId_ = 1;
    uint64_t seq_ = 0;

    TimerQueue gameTimers_;   // invokes and WaitForSeconds
    TimerQueue realTimers_;   // WaitForSecondsRealtime
    TimerQueue delayTimers_;  // Delay, at frame start
    TimerQueue* draining_ = nullptr;
    std::vector<TimerEntry> staged_;
    std::vector<FrameWait> nextFrame_;
    std::vector<FrameWait> conditions_;
    std::unordered_map<uint64_t, InvokeRecord> invokes_;
    std::unordered_map<uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::unordered_map<uint64_t, Owned> owned_;  // by owner component id
};

}  // namespace engine
