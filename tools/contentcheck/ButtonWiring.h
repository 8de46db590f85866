#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"

namespace engine {
class World;
}

namespace contentcheck {

// Which buttons of one scene have something to do when clicked. A button counts as wired
// when its onClick holds a call from the data or a listener that code added, in any state the
// scene was seen in (code often binds its buttons in Start, or when their panel opens).
// A button that stays unwired needs a reason in its `noHandler` field; a reason on a button
// that is wired is stale and is reported too.
class ButtonWiring {
  public:
    explicit ButtonWiring(std::string scene) : scene_(std::move(scene)) {}

    void Observe(const engine::World& world);
    void Report(std::vector<ContentProblem>& out) const;

  private:
    struct Seen {
        bool wired = false;
        std::string reason;
    };

    std::string scene_;
    std::map<std::string, Seen> buttons_;  // by object path, in a stable order
};

}  // namespace contentcheck
