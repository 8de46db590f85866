#pragma once

namespace engine {

// Told when the physics scene enters and leaves the parts of its work that a frame profile
// splits out. The scene never reads a clock itself; a profiler that does (a benchmark) is set
// with Physics::SetProfiler. Sections nest only as marked.
class PhysicsProfiler {
  public:
    enum class Section {
        SceneStep,    // the physics service's whole step: pose syncing, Bullet, contact events
        BulletStep,   // inside SceneStep: Bullet's own simulation step
        VehicleStep,  // a raycast vehicle's suspension and tyre update, its wheel rays included
        WheelRays,    // inside VehicleStep: the wheel rays alone
    };

    virtual ~PhysicsProfiler() = default;
    virtual void Enter(Section section) = 0;
    virtual void Leave(Section section) = 0;
};

}  // namespace engine
