#pragma once

#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Copies of templates kept for reuse, so that traffic coming and going makes no new objects
// once the pool holds its limit. Copies come out inactive (for the caller to place and then
// activate) and go back deactivated.
class TrafficPool {
  public:
    // An idle copy of `original`; else a new copy under `parent` while fewer than `limit`
    // copies exist; else an idle copy of any other template; null when every copy is out.
    engine::GameObject* Acquire(engine::World& world, const engine::GameObject& original,
                                engine::GameObject* parent, int limit);
    // Deactivates the copy and keeps it for Acquire.
    void Release(engine::GameObject& copy);
    // Copies that are out but were deactivated by someone else (a knocked-down pedestrian, a
    // hidden car) go back to the pool.
    void ReclaimInactive();

    // Copies that are out, in the order they went out.
    template <class Fn>
    void ForEachActive(Fn&& fn) const {
        for (const Entry& e : entries_)
            if (!e.idle) fn(*e.copy);
    }
    int createdCount() const { return static_cast<int>(entries_.size()); }
    int activeCount() const;
    int idleCount() const { return createdCount() - activeCount(); }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        const engine::GameObject* original;
        engine::GameObject* copy;
        bool idle;
    };

    Entry* FindIdle(const engine::GameObject* original);

    std::vector<Entry> entries_;
};
