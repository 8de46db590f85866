#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class ThirdPersonInput;

// The walking character's phone, on each playable character: the phone key or button (the
// input record's sit-on-bike flag) opens it, with the phone model `mobile` in the hand and
// its screens `uimobile` on top of the game; OffMobile puts it away. CallMission is the
// incoming mission call: the character answers, the call panel shows and the game runs at a
// tenth of its speed until the call is answered or declined.
//
// In a car the phone shows its screens only and brakes the car with high drag while open.
class PlayerPhone : public engine::Component {
  public:
    static constexpr float kOpenDrag = 20.0f;
    static constexpr float kOpenAngularDrag = 50.0f;
    static constexpr float kCallTimeScale = 0.1f;
    static constexpr float kAfterPhoneWalkingSpeed = 4.0f;

    engine::GameObject* mobile = nullptr;
    engine::GameObject* uimobile = nullptr;

    void SitOnBike();
    void OffMobile();
    void CallMission();
    // The phone leaves the hand (after the full-screen map, or once a call is over).
    void PutDown();
    bool IsOpen() const;

    void Start() override;
    void Update() override;

  private:
    bool Driving() const;
    void SetSitPose(bool sitting);
    void SetCarDrag(float drag, float angularDrag);
    void SetWalkingSpeed(float speed);
    void WrapCurrentMission();
    static void HideBigBanner();

    ThirdPersonInput* input_ = nullptr;
};
