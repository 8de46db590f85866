#pragma once

#include "engine/core/Component.h"

class hornbtn;

// The HUD's car buttons: they reach the scene's walking/driving switch, the level manager and
// the car in use through the managers' singletons, so the HUD needs no path into the managers'
// objects or into a car that may be spawned later.
class HudVehicleButtons : public engine::Component {
  public:
    void GetIn();
    void GetOut();
    void ResetCar();      // the level manager's car reset
    void RefillNitro();   // the level manager's nitro refill after its advert break
    void MoreRamps();     // the level manager's ramp refill
    void DropRamp();      // the level manager's ramp ahead of the car
    void ToggleEngine();  // the game manager's engine switch
    void ToggleLights();  // the headlights of the car in use
    void HornDown();      // press and release of a held horn button
    void HornUp();
    void Horn();                // a short blast for a plain click
    void PhoneCar(int number);  // the Cars panel: the game manager brings phone car `number`

  private:
    static hornbtn* CurrentHorn();
};
