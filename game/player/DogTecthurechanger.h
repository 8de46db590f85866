#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

// Paints the shared dog coat material with the current dog's coat whenever it becomes active
// (a dog model is shown on activation and after every swap). The coats are drawn in code from
// two colours per dog: the base coat and its patches.
class DogTecthurechanger : public engine::Component {
  public:
    std::vector<engine::Color> coatColours;   // base coat per dog
    std::vector<engine::Color> patchColours;  // patches per dog
    std::string DogMatName;                   // the material painted, from the material library
    engine::Material* DogMat = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> DogteTextures;
    int CuurentAnimal = 0;

    static constexpr int kTextureSize = 32;

    void Awake() override;
    void OnEnable() override;

    // A coat: the base colour with soft round patches, the same for the same colours.
    static std::shared_ptr<engine::Texture2D> Coat(engine::Color base, engine::Color patch);

  private:
    int CurrentDog() const;
};
