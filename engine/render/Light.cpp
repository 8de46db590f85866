/*
 * Exposes a light's settings to reflection, derives its direction and colour, and picks the one
 * light that acts as the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(Light, Component) {
    type.Field("type", &Light::type);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("shadows", &Light::shadows);
    type.Field("shadowStrength", &Light::shadowStrength);
}

Vector3 Light::direction() const {
    return transform().forward().normalized();
}

Color Light::radiance() const {
    // Nothing is clamped, so channels can pass 1: green 0.96 at intensity 2 gives 1.92.
    return {color.r * intensity, color.g * intensity, color.b * intensity, 1.0f};
}

const Light* Light::Sun(const World& world) {
    const Light* sun = nullptr;
    for (const Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled() || light->destroyed()) continue;
        if (light->type != LightType::Directional) continue;
        // The strict comparison keeps the first light found when intensities tie.
        if (!sun || light->intensity > sun->intensity) sun = light;
    }
    return sun;
}

}  // namespace engine
