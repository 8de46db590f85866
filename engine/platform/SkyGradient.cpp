/*
 * Mixes both sky colours from one clear colour: a quarter towards blue overhead, 55% towards the
 * fog, or white without fog, at the horizon.
 */
#include "engine/platform/SkyGradient.h"

#include "engine/platform/SceneLighting.h"

namespace engine {

SkyGradient SkyGradient::For(Color sky, const SceneLighting& lighting) {
    const Color opaque = sky.WithAlpha(1.0f);
    const Color zenith = Color::Lerp(opaque, Color{0.16f, 0.32f, 0.62f, 1.0f}, 0.25f);
    const Color haze = lighting.fog ? lighting.fogColor.WithAlpha(1.0f) : Color::White();
    return {zenith, Color::Lerp(opaque, haze, 0.55f)};
}

}  // namespace engine
