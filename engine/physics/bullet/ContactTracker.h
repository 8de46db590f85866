#pragma once

// Private to engine/physics.
#include <cstdint>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;

// Turns each step's contact manifolds into enter/stay/exit events: one per collider pair
// (several manifold points, or several manifolds of a compound, count once), ordered by the
// pair's component ids, delivered to every enabled component of each side's object and of
// its rigidbody's object. Buffers are kept between steps so that steady play allocates
// nothing.
class ContactTracker {
  public:
    // Reads the manifolds of the step just run and works out the events.
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    // A collider leaves the scene: the exits of its pairs go out now.
    void Remove(Collider& collider);
    void Clear();

  private:
    enum class Phase { Enter, Stay, Exit };
    struct Touch {
        uint64_t idA;
        uint64_t idB;
        uint32_t sequence;
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint point;  // as seen by a
    };
    struct Pair {
        Collider* a;
        Collider* b;
        uint64_t idA;
        uint64_t idB;
        bool trigger;
        uint32_t firstPoint;
        uint32_t pointCount;
    };
    struct Event {
        Pair pair;
        Phase phase;
    };

    void AddTouches(const btPersistentManifold& manifold);
    void BuildPairs();
    void Diff();
    void DeliverEvent(const Event& event, Collision& scratch);
    void DeliverSide(Collider& self, Collider& other, const Event& event, bool flip,
                     Collision& scratch);

    std::vector<Touch> touches_;
    std::vector<ContactPoint> points_;
    std::vector<Pair> live_;
    std::vector<Pair> next_;
    std::vector<Event> events_;
    Collision scratch_;
};

}  // namespace engine
