#pragma once

namespace engine {

class World;

// An engine subsystem (physics, audio, input...) that takes part in the world's frame.
class WorldService {
  public:
    explicit WorldService(World& world) : world_(world) {}
    virtual ~WorldService() = default;
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;

    virtual void BeginFrame() {}     // after the clocks move, before fixed steps
    virtual void FixedStep() {}      // after every component's FixedUpdate
    virtual void EndFrame() {}       // after LateUpdate
    virtual void SceneReplaced() {}  // after the old scene's objects are gone

    World& world() const { return world_; }

  private:
    World& world_;
};

}  // namespace engine
