#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AnimatorController;

// The controllers scene data can name (an animator's `controllerName`). One library serves
// the process; content or tests register controllers before scenes use them.
class AnimatorControllerLibrary {
  public:
    static AnimatorControllerLibrary& Shared();

    // Replaces a controller of the same name; animators already using the old one keep it.
    void Register(std::shared_ptr<const AnimatorController> controller);
    std::shared_ptr<const AnimatorController> Find(std::string_view name) const;
    bool Remove(std::string_view name);
    void Clear() { controllers_.clear(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
