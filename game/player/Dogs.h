#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The companion dog's per-dog tables, every one indexed by dog number. It holds data only; the
// dog controller on the same object reads it.
class Dogs : public engine::Component {
  public:
    std::vector<engine::GameObject*> All_Dogs;  // the models under the dog, one shown at a time
    std::vector<std::string> All_AnimatorController;  // animator controller names
    std::vector<std::string> All_DogsAwatar;          // skeleton descriptions
    std::vector<std::shared_ptr<const engine::AudioClip>> All_AnimalsVoices;  // barks
    std::vector<engine::GameObject*> All_Mouthpoints;    // the ball carried in the mouth
    std::vector<engine::Transform*> All_FatchThings;     // the thrown ball being fetched
    std::vector<engine::GameObject*> All_Animal_Clones;  // the look-alikes standing in town

    // Bounds-checked reads: a table shorter than the dog number gives nothing.
    template <class T>
    static T At(const std::vector<T>& table, int index) {
        return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : T{};
    }
};
