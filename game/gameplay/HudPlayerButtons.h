#pragma once

#include "engine/core/Component.h"

class PlayerPhone;

// The HUD's change-character and change-dog buttons, the minimap (which opens the full-screen
// map when pressed), the phone button and the call panel's answer and decline buttons: they
// reach the managers and the walking character's phone through their singletons, so the HUD
// needs no path into other fragments.
class HudPlayerButtons : public engine::Component {
  public:
    void ChangePlayer();
    // Swaps the companion dog for the one whose look-alike the player stands at.
    void ChangeDog();
    void OpenMap();
    // On foot the character takes the phone out (its phone flag); in a car the phone opens.
    void OpenPhone();
    // The call panel: answering starts loading the offered mission; declining goes back.
    void AnswerCall();
    void DeclineCall();

  private:
    static PlayerPhone* WalkersPhone();
    static void EndCall();
};
