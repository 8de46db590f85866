#pragma once

#include <functional>
#include <map>

// A class-wide announcement of a grant: a list of callbacks taking nothing. Subscribing
// returns the handle that unsubscribing takes; raising calls every subscriber in the order
// they subscribed, and nothing when there is none. A subscriber may unsubscribe itself, or
// another, while it is being called.
class GrantEvent {
  public:
    using Callback = std::function<void()>;

    int Add(Callback callback) {
        const int handle = nextHandle_++;
        callbacks_.emplace(handle, std::move(callback));
        return handle;
    }
    void Remove(int handle) { callbacks_.erase(handle); }
    void Raise() const {
        const auto callbacks = callbacks_;  // unsubscribing during the call is allowed
        for (const auto& [handle, callback] : callbacks)
            if (callback && callbacks_.count(handle)) callback();
    }
    void Clear() { callbacks_.clear(); }
    size_t Count() const { return callbacks_.size(); }

  private:
    std::map<int, Callback> callbacks_;
    int nextHandle_ = 1;
};
