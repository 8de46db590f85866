#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine
class CarController;

// The driving HUD: speed in km/h, the nitro charges left and the gear of its car (or, with
// none set, of the car the player drives), refreshed every frame.
class CarDashboard : public engine::Component {
  public:
    CarController* car = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* nitroText = nullptr;
    engine::Text* gearText = nullptr;

    // The shown car's speed in km/h; 0 with no car.
    float KMH() const { return kmh_; }
    int nitroCharges() const { return nitroCharges_; }
    // Reads the stored charges again at once (after the game granted some).
    void RefreshNitro();
    CarController* shownCar() const;

    void OnEnable() override;
    void Update() override;

  private:
    float kmh_ = 0.0f;
    int nitroCharges_ = 0;
};
