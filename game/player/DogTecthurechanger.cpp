/*
 * Draws one coat texture per base colour in Awake and puts the current dog's on a named material
 * each time the component is enabled. Awake must have run first, as it finds the material and
 * fills the list that OnEnable indexes.
 */
#include "game/player/DogTecthurechanger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture2D.h"
#include "game/player/DogController.h"

HT_REFLECT(DogTecthurechanger, engine::Component) {
    using M = DogTecthurechanger;
    type.Field("coatColours", &M::coatColours);
    type.Field("patchColours", &M::patchColours);
    type.Field("DogMatName", &M::DogMatName);
    type.Field("CuurentAnimal", &M::CuurentAnimal);
}

namespace {

struct Patch {
    float x, y, radius;
};
// Where the patches sit on the coat, in texture units (0..1).
constexpr Patch kPatches[] = {{0.25f, 0.3f, 0.18f}, {0.7f, 0.65f, 0.22f}, {0.8f, 0.15f, 0.1f}};

}  // namespace

std::shared_ptr<engine::Texture2D> DogTecthurechanger::Coat(engine::Color base,
                                                            engine::Color patch) {
    auto texture = std::make_shared<engine::Texture2D>(kTextureSize, kTextureSize, base);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Half a pixel is added to measure from the pixel's middle.
            const float u = (static_cast<float>(x) + 0.5f) / kTextureSize;
            const float v = (static_cast<float>(y) + 0.5f) / kTextureSize;
            float share = 0.0f;
            for (const Patch& p : kPatches) {
                const float d = std::hypot(u - p.x, v - p.y) / p.radius;
                // With d in radii, the patch is solid up to a third, half mixed at two thirds and
                // gone at 1. Taking the maximum keeps overlapping patches from adding up.
                share = std::max(share, std::clamp(1.5f - d * 1.5f, 0.0f, 1.0f));
            }
            texture->SetPixel(x, y, engine::Color::Lerp(base, patch, share));
        }
    return texture;
}

void DogTecthurechanger::Awake() {
    if (!DogMatName.empty())
        DogMat = &world().Service<engine::MaterialLibrary>().GetOrCreate(DogMatName);
    DogteTextures.clear();
    for (size_t i = 0; i < coatColours.size(); ++i)
        DogteTextures.push_back(
            Coat(coatColours[i], i < patchColours.size() ? patchColours[i] : coatColours[i]));
}

int DogTecthurechanger::CurrentDog() const {
    const DogController* dog = DogController::Current();
    // The scene's companion dog comes first, then a controller among the parents, then the number
    // stored here.
    if (!dog) dog = GetComponentInParent<DogController>();
    return dog ? dog->CurrentAnimal : CuurentAnimal;
}

void DogTecthurechanger::OnEnable() {
    CuurentAnimal = CurrentDog();
    // A number outside the list leaves the material's texture as it was.
    if (DogMat && CuurentAnimal >= 0 && CuurentAnimal < static_cast<int>(DogteTextures.size()))
        DogMat->SetMainTexture(DogteTextures[CuurentAnimal]);
}
