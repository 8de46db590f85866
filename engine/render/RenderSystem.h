#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/WorldService.h"
#include "engine/math/Color.h"
#include "engine/render/AmbientAndFog.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Material;
class RenderTexture;

// A world's rendering state: the backend that draws cameras (headless until the windowed app
// sets its own) and the scene-wide settings read through RenderSettings: the sky light and
// fog (AmbientAndFog) and the skybox.
class RenderSystem : public WorldService, public AmbientAndFog {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    Material* skybox = nullptr;

    // Render textures by the name a RawImage shows them under (not owned). Registering null,
    // or Unregister by the texture that holds the name, drops it.
    void RegisterRenderTexture(const std::string& name, RenderTexture* texture);
    void UnregisterRenderTexture(const std::string& name, const RenderTexture* texture);
    RenderTexture* FindRenderTexture(std::string_view name) const;

  private:
    std::unique_ptr<RenderBackend> backend_;
    std::map<std::string, RenderTexture*, std::less<>> namedTextures_;
};

}  // namespace engine
