#pragma once

#include <memory>

#include "engine/core/WorldService.h"
#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Material;

// A world's rendering state: the backend that draws cameras (headless until the windowed app
// sets its own) and the scene-wide settings read through RenderSettings.
class RenderSystem : public WorldService {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    Material* skybox = nullptr;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

  private:
    std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine
