/*
 * Copies of a task share one heap-allocated state, so ending any copy ends them all. Complete and
 * Fault store their value and pass through End, which posts the waiting continuations to the
 * executor; one added after the end is posted directly.
 */
#include "packages/remoteconfig/RemoteConfigTask.h"

#include "engine/core/MainThreadExecutor.h"

RemoteConfigTask::RemoteConfigTask(engine::MainThreadExecutor& executor)
    : shared_(std::make_shared<Shared>()) {
    shared_->executor = &executor;
}

bool RemoteConfigTask::IsCompleted() const {
    return shared_->state != State::Running;
}
bool RemoteConfigTask::IsFaulted() const {
    return shared_->state == State::Faulted;
}
bool RemoteConfigTask::IsCanceled() const {
    return shared_->state == State::Canceled;
}
bool RemoteConfigTask::Result() const {
    return shared_->result;
}
const std::string& RemoteConfigTask::Error() const {
    return shared_->error;
}

void RemoteConfigTask::ContinueWithOnMainThread(
    std::function<void(const RemoteConfigTask&)> continuation) const {
    if (IsCompleted())
        Schedule(std::move(continuation));
    else
        shared_->continuations.push_back(std::move(continuation));
}

void RemoteConfigTask::Complete(bool result) const {
    shared_->result = result;
    End(State::Completed);
}

void RemoteConfigTask::Fault(std::string error) const {
    shared_->error = std::move(error);
    End(State::Faulted);
}

void RemoteConfigTask::Cancel() const {
    End(State::Canceled);
}

void RemoteConfigTask::End(State state) const {
    // The first end decides the state; a later one neither changes it nor posts anything.
    if (IsCompleted()) return;
    shared_->state = state;
    auto continuations = std::move(shared_->continuations);
    shared_->continuations.clear();
    for (auto& c : continuations) Schedule(std::move(c));
}

void RemoteConfigTask::Schedule(std::function<void(const RemoteConfigTask&)> continuation) const {
    // The posted lambda holds its own copy of the task, so the shared state lives until the
    // continuation has run, even if the caller dropped its handle.
    RemoteConfigTask self = *this;
    shared_->executor->Post([self, continuation = std::move(continuation)] { continuation(self); });
}
