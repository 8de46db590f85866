#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class MainThreadExecutor;
}

// An asynchronous operation of the remote configuration service. It ends once, as completed
// (with a true/false result for an activation), faulted (with a message) or cancelled; its
// continuations run on the main thread at the start of the frame after it ended, even when
// they were added later.
class RemoteConfigTask {
  public:
    enum class State { Running, Completed, Faulted, Canceled };

    explicit RemoteConfigTask(engine::MainThreadExecutor& executor);

    bool IsCompleted() const;  // ended in any way
    bool IsFaulted() const;
    bool IsCanceled() const;
    bool Result() const;
    const std::string& Error() const;

    void ContinueWithOnMainThread(std::function<void(const RemoteConfigTask&)> continuation) const;

    // For the service.
    void Complete(bool result = true) const;
    void Fault(std::string error) const;
    void Cancel() const;

  private:
    struct Shared {
        engine::MainThreadExecutor* executor;
        State state = State::Running;
        bool result = false;
        std::string error;
        std::vector<std::function<void(const RemoteConfigTask&)>> continuations;
    };
    void End(State state) const;
    void Schedule(std::function<void(const RemoteConfigTask&)> continuation) const;

    std::shared_ptr<Shared> shared_;
};
