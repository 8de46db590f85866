/*
 * Lends out copies of template objects and takes them back, keeping lent and idle ones in a single
 * list. Releasing a copy only flips its flag, so the list's size is what Acquire weighs against
 * the limit.
 */
#include "packages/traffic/TrafficPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

TrafficPool::Entry* TrafficPool::FindIdle(const engine::GameObject* original) {
    for (Entry& e : entries_)
        if (e.idle && (!original || e.original == original)) return &e;
    return nullptr;
}

engine::GameObject* TrafficPool::Acquire(engine::World& world, const engine::GameObject& original,
                                         engine::GameObject* parent, int limit) {
    if (Entry* idle = FindIdle(&original)) {
        idle->idle = false;
        return idle->copy;
    }
    if (createdCount() < limit) {
        // Made inside a batch and switched off before it ends: nothing wakes until placed.
        world.BeginActivationBatch();
        engine::GameObject& copy = world.Instantiate(original, parent);
        copy.SetActive(false);
        world.EndActivationBatch();
        entries_.push_back({&original, &copy, false});
        return &copy;
    }
    // At the limit the copy may stem from another template, so callers can't assume it matches
    // `original`.
    if (Entry* other = FindIdle(nullptr)) {
        other->idle = false;
        return other->copy;
    }
    return nullptr;
}

void TrafficPool::Release(engine::GameObject& copy) {
    for (Entry& e : entries_)
        if (e.copy == &copy) {
            copy.SetActive(false);
            e.idle = true;
        }
}

// A copy fresh from Acquire is inactive too, so it must be activated before this runs or it counts
// as idle again.
void TrafficPool::ReclaimInactive() {
    for (Entry& e : entries_)
        if (!e.idle && !e.copy->activeSelf()) e.idle = true;
}

int TrafficPool::activeCount() const {
    int count = 0;
    for (const Entry& e : entries_)
        if (!e.idle) ++count;
    return count;
}
