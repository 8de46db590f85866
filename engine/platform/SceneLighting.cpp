/*
 * Gathers a frame's sun, ambient and fog settings from a world into one plain value and answers
 * questions about the fog. From starts with the struct's defaults and overwrites them only where
 * the world has a sun or a RenderSystem. FogAmount and HiddenBeyond then work from those fields
 * alone and must agree on the formula of each fog mode.
 */
#include "engine/platform/SceneLighting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SceneLighting SceneLighting::From(const World& world) {
    SceneLighting lighting;
    if (const Light* sun = Light::Sun(world)) {
        lighting.sunDirection = sun->direction();
        lighting.sunColor = sun->radiance();
        // A strength of zero or less turns shadows off altogether, whatever the light's own flag
        // says.
        lighting.shadows = sun->shadows && sun->shadowStrength > 0.0f;
        lighting.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    }
    if (const RenderSystem* render = world.FindService<RenderSystem>()) {
        lighting.ambientSky = render->ambientLight;
        lighting.ambientGround = render->ambientGroundColor;
        lighting.fog = render->fog;
        lighting.fogMode = render->fogMode;
        lighting.fogColor = render->fogColor;
        lighting.fogDensity = render->fogDensity;
        lighting.fogStart = render->fogStartDistance;
        lighting.fogEnd = render->fogEndDistance;
    }
    return lighting;
}

float SceneLighting::FogAmount(float distance) const {
    if (!fog) return 0.0f;
    float clear = 1.0f;  // the share of the surface's own colour that is left
    switch (fogMode) {
        case FogMode::Linear:
            // With start 0 and end 300, a distance of 75 leaves 0.75 clear, so the fog covers
            // 0.25. When the end is not beyond the start, the division is avoided and the fog
            // becomes a wall at fogEnd.
            clear = fogEnd > fogStart ? (fogEnd - distance) / (fogEnd - fogStart)
                                      : (distance < fogEnd ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential:
            clear = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            clear = std::exp(-d * d);
            break;
        }
    }
    // Linear fog gives more than 1 before its start and less than 0 past its end, hence the clamp.
    return 1.0f - std::clamp(clear, 0.0f, 1.0f);
}

float SceneLighting::HiddenBeyond() const {
    constexpr float kLog200 = 5.2983f;  // -ln(0.005)
    if (!fog) return std::numeric_limits<float>::infinity();
    switch (fogMode) {
        case FogMode::Linear:
            return std::max(fogEnd, fogStart);
        case FogMode::Exponential:
            // Solves exp(-density * d) = 0.005 for d: a density of 0.01 gives about 530. The
            // squared mode below needs the root and gives about 230. Without density the fog never
            // closes, and dividing would fail.
            return fogDensity > 0.0f ? kLog200 / fogDensity
                                     : std::numeric_limits<float>::infinity();
        case FogMode::ExponentialSquared:
            return fogDensity > 0.0f ? std::sqrt(kLog200) / fogDensity
                                     : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

}  // namespace engine
