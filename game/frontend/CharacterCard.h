#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

// One card of the character shop: which character it sells, for how much, and how many
// adverts unlock it instead.
class CharacterCard : public engine::Component {
  public:
    int characterID = 0;  // the id in the save keys, not the card's place in the shop
    int price = 0;
    engine::Image* lockImage = nullptr;
    engine::Image* highlightBorder = nullptr;
    int currentAd = 0;  // adverts watched this visit; never saved
    int TargetAd = 2;

    // Each shows or hides its overlay's object; a card without that overlay ignores it.
    void SetLocked(bool isLocked);
    void SetSelected(bool isSelected);
};
