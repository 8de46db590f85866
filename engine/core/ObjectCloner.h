#pragma once

namespace engine {

class GameObject;
class World;

// Copies an object and its children with all reflected field values; references that point
// inside the copied hierarchy are pointed at the copy.
class ObjectCloner {
  public:
    static GameObject& Clone(World& world, const GameObject& original, GameObject* parent);
};

}  // namespace engine
