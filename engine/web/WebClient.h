#pragma once

#include <memory>

#include "engine/core/WorldService.h"
#include "engine/web/WebTransfer.h"

namespace engine {

class WebWorker;

// A world's web traffic. Its worker thread starts with the first request; finished responses
// reach their requests through the world's main-thread executor at the start of a frame. When
// the world goes, the worker is stopped and joined first, so no response arrives after it.
class WebClient : public WorldService {
  public:
    explicit WebClient(World& world);
    ~WebClient() override;

    void Start(const std::shared_ptr<WebTransfer>& transfer);

  private:
    std::shared_ptr<WebWorker> worker_;
};

}  // namespace engine
