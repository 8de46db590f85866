/*
 * Forwards scene-wide render settings to the RenderSystem of whichever world is current at the
 * time of the call. Each accessor asks CurrentSystem for that system and handles null itself:
 * getters fall back to a default, setters do nothing more. No state is kept here, so a change of
 * current world changes what the next call reads or writes.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

RenderSystem* CurrentSystem(const char* writing) {
    World* world = World::Current();
    if (world) return &world->Service<RenderSystem>();
    // Getters pass null and stay silent; setters pass a phrase that completes the sentence, so
    // SetFog logs "RenderSettings: no world to set the fog in".
    if (writing) Log::Warning(std::string("RenderSettings: no world to set ") + writing + " in");
    return nullptr;
}

}  // namespace

Material* RenderSettings::skybox() {
    RenderSystem* system = CurrentSystem(nullptr);
    // The skybox is not part of AmbientAndFog, so its fallback is plain null.
    return system ? system->skybox : nullptr;
}

void RenderSettings::SetSkybox(Material* material) {
    if (RenderSystem* system = CurrentSystem("the skybox")) system->skybox = material;
}

Color RenderSettings::ambientLight() {
    RenderSystem* system = CurrentSystem(nullptr);
    // A fresh AmbientAndFog supplies the default, so the values live in one place, shared with
    // RenderSystem's starting state.
    return system ? system->ambientLight : AmbientAndFog{}.ambientLight;
}

void RenderSettings::SetAmbientLight(Color color) {
    if (RenderSystem* system = CurrentSystem("the ambient light")) system->ambientLight = color;
}

Color RenderSettings::ambientGroundColor() {
    RenderSystem* system = CurrentSystem(nullptr);
    return system ? system->ambientGroundColor : AmbientAndFog{}.ambientGroundColor;
}

void RenderSettings::SetAmbientGroundColor(Color color) {
    if (RenderSystem* system = CurrentSystem("the ground's ambient light"))
        system->ambientGroundColor = color;
}

bool RenderSettings::fog() {
    RenderSystem* system = CurrentSystem(nullptr);
    return system ? system->fog : AmbientAndFog{}.fog;
}

void RenderSettings::SetFog(bool on) {
    if (RenderSystem* system = CurrentSystem("the fog")) system->fog = on;
}

Color RenderSettings::fogColor() {
    RenderSystem* system = CurrentSystem(nullptr);
    return system ? system->fogColor : AmbientAndFog{}.fogColor;
}

void RenderSettings::SetFogColor(Color color) {
    if (RenderSystem* system = CurrentSystem("the fog colour")) system->fogColor = color;
}

float RenderSettings::fogDensity() {
    RenderSystem* system = CurrentSystem(nullptr);
    return system ? system->fogDensity : AmbientAndFog{}.fogDensity;
}

void RenderSettings::SetFogDensity(float density) {
    if (RenderSystem* system = CurrentSystem("the fog density")) system->fogDensity = density;
}

}  // namespace engine
