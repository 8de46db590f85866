#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflection/Value.h"

namespace engine {

class Component;

// One call wired in scene data: a method of a component, with its argument.
struct MethodCall {
    Component* target = nullptr;
    std::string method;
    Value argument;
};

// What a button click (or any other event) calls: the calls from scene data, then the
// listeners that code added.
class CallList {
  public:
    std::vector<MethodCall> calls;

    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
