/*
 * Lets scene data fill in a component's ambient and fog values, then copies them into the world's
 * RenderSystem when the object wakes.
 */
#include "engine/render/LightingSettings.h"

#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

HT_REFLECT(LightingSettings, Component) {
    type.Field("ambientSkyColor", &LightingSettings::ambientLight);
    type.Field("ambientGroundColor", &LightingSettings::ambientGroundColor);
    type.Field("fog", &LightingSettings::fog);
    type.Field("fogColor", &LightingSettings::fogColor);
    type.Field("fogMode", &LightingSettings::fogMode);
    type.Field("fogDensity", &LightingSettings::fogDensity);
    type.Field("fogStartDistance", &LightingSettings::fogStartDistance);
    type.Field("fogEndDistance", &LightingSettings::fogEndDistance);
}

void LightingSettings::Awake() {
    // Both casts narrow to the shared AmbientAndFog base, so the system's backend, skybox and
    // named textures stay as they are.
    static_cast<AmbientAndFog&>(world().Service<RenderSystem>()) =
        static_cast<const AmbientAndFog&>(*this);
}

}  // namespace engine
