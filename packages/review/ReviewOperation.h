#pragma once

#include <memory>
#include <string>

// An asynchronous step of the in-app review service: done once, with an error text or a
// result (the review information a launch needs).
class ReviewOperation {
  public:
    ReviewOperation() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->done; }
    const std::string& Error() const { return state_->error; }  // empty when it went well
    int GetResult() const { return state_->info; }

    // For the service.
    void Finish(int info, std::string error = {}) const {
        state_->info = info;
        state_->error = std::move(error);
        state_->done = true;
    }

  private:
    struct State {
        bool done = false;
        std::string error;
        int info = 0;
    };
    std::shared_ptr<State> state_;
};
