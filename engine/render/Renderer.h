#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace engine {

class Material;

// Something drawn with a material. The shared material may be used by many renderers;
// material() gives this renderer a copy of its own on first use, so changes to it stay here.
class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    Material* sharedMaterial = nullptr;  // not owned
    // Scene data names the shared material; it is taken from the world's MaterialLibrary on
    // Awake when no material was set in code.
    std::string materialName;
    bool castShadows = true;
    bool receiveShadows = true;

    void Awake() override;

    Material* material();
    void SetMaterial(Material* material);

    // The world-space box around what is drawn.
    virtual Bounds bounds() const;
    // True while an enabled camera that draws this object's layer has the bounds in view.
    bool isVisible() const;

  private:
    std::unique_ptr<Material> instance_;
};

}  // namespace engine
