/*
 * Resolves a renderer's material, gives it a private copy when asked, and tests its box against
 * the cameras.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

HT_REFLECT(Renderer, Component) {
    type.Abstract();
    type.Field("material", &Renderer::materialName);
    type.Field("castShadows", &Renderer::castShadows);
    type.Field("receiveShadows", &Renderer::receiveShadows);
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::Awake() {
    // A material already assigned wins over the name.
    if (!sharedMaterial && !materialName.empty())
        sharedMaterial = &world().Service<MaterialLibrary>().GetOrCreate(materialName);
}

Material* Renderer::material() {
    // Once sharedMaterial points at the instance, repeat calls return it without copying again.
    // After SetMaterial picks another material, the next call copies that one and frees the old
    // instance.
    if (instance_ && sharedMaterial == instance_.get()) return sharedMaterial;
    if (!sharedMaterial) return nullptr;
    instance_ = std::make_unique<Material>(*sharedMaterial);
    instance_->name += " (Instance)";
    sharedMaterial = instance_.get();
    return sharedMaterial;
}

void Renderer::SetMaterial(Material* material) {
    sharedMaterial = material;
}

Bounds Renderer::bounds() const {
    // A box of no size at the object's position; MeshRenderer overrides it with the shape's
    // extent.
    return {transform().position(), Vector3::Zero()};
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    // The virtual call gives the derived class's box, worked out once for all cameras.
    const Bounds box = bounds();
    const int layer = gameObject().layer();
    for (Camera* camera : world().FindObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled() && camera->CanSee(box, layer)) return true;
    return false;
}

}  // namespace engine
