#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/waiting/Routine.h"

namespace engine {

class Component;
class Scheduler;

enum class RoutineKind { Coroutine, Async };

// The scheduler's record of one running root routine.
struct RoutineState {
    uint64_t id = 0;
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    uint64_t ownerId = 0;
    RoutineKind kind = RoutineKind::Coroutine;
    Routine::Handle root;
    std::coroutine_handle<> leaf;     // the innermost frame that is waiting
    uint32_t waitToken = 0;           // bumped on every wait; stale entries are skipped
    std::function<bool()> condition;  // for WaitUntil
    bool running = false;
    bool stopRequested = false;
    bool failed = false;
};

}  // namespace engine
