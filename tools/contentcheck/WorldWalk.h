#pragma once

#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace contentcheck {

// Every object of the world, active or not, templates included, roots in world order.
class WorldWalk {
  public:
    using Visit = std::function<void(engine::GameObject& object, bool inTemplate)>;
    static void Each(const engine::World& world, const Visit& visit);
};

}  // namespace contentcheck
