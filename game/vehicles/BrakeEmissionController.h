#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Material;
}
class CarController;

// Lights the brake-light material while the car brakes.
class BrakeEmissionController : public engine::Component {
  public:
    static constexpr const char* kEmissionKeyword = "_EMISSION";

    CarController* carController = nullptr;
    engine::Material* emissionMaterial = nullptr;  // not owned
    // Scene data names the material; it is taken from the world's material library on Awake
    // when none was set in code.
    std::string emissionMaterialName;
    float emissionIntensity = 1.0f;
    bool isBraking = false;

    void Awake() override;
    void Update() override;

  private:
    void SwitchEmission(bool on);
};
