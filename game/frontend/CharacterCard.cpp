/*
 * Switches a shop card's lock and highlight overlays, and registers its fields and methods by name
 * for reflection.
 */
#include "game/frontend/CharacterCard.h"

#include "engine/reflection/Reflect.h"
#include "engine/ui/Image.h"

HT_REFLECT(CharacterCard, engine::Component) {
    type.Field("characterID", &CharacterCard::characterID);
    type.Field("price", &CharacterCard::price);
    type.Field("lockImage", &CharacterCard::lockImage);
    type.Field("highlightBorder", &CharacterCard::highlightBorder);
    type.Field("currentAd", &CharacterCard::currentAd);
    type.Field("TargetAd", &CharacterCard::TargetAd);
    type.Method("SetLocked", &CharacterCard::SetLocked);
    type.Method("SetSelected", &CharacterCard::SetSelected);
}

// Only the picture changes here; ownership is kept in the saved preferences, so pass a state read
// from there.
void CharacterCard::SetLocked(bool isLocked) {
    if (lockImage) lockImage->gameObject().SetActive(isLocked);
}

void CharacterCard::SetSelected(bool isSelected) {
    if (highlightBorder) highlightBorder->gameObject().SetActive(isSelected);
}
