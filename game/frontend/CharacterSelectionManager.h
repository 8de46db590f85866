#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

class CharacterCard;

// Runs the character shop: shows the chosen character on the stage, sells characters for
// coins or for a number of adverts, and goes back to the main-menu scene.
class CharacterSelectionManager : public engine::Component {
  public:
    std::vector<CharacterCard*> characterCards;
    std::vector<engine::GameObject*> characterModels;  // same order as the cards
    engine::Button* freeTryButton = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* selectButton = nullptr;
    engine::Text* buyButtonText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* displayText = nullptr;
    engine::GameObject* Spesificationhud = nullptr;
    engine::GameObject* unloakeffect = nullptr;
    engine::GameObject* LOADING = nullptr;
    engine::GameObject* CongratesPanel = nullptr;
    engine::GameObject* NoCaash = nullptr;
    int selectedCharacterIndex = -1;  // the card shown; -1 = none
    engine::Transform* Firstpos = nullptr;
    engine::Transform* All_Chracter_Parent = nullptr;
    engine::GameObject* AdBrakepanel = nullptr;

    void Start() override;

    void SelectCharacter(int index);
    void BuyCharacter();
    void buyWithAd();
    // Both leave for the main menu: on the vehicle selection, or on the level selection.
    void BackToMenu();
    void GotoMode();
    void showInterAd();
    void SetFales();
    void Off() {}
    // The not-enough-coins notice's close button.
    void OffNoCash();

    void UpdateCharacterModel();
    void UpdateUI();
    void UpdateCardSelectionVisuals();
    void LoadCharacterStates();

  private:
    engine::Routine BuyWithAdRoutine();
    engine::Routine LeaveRoutine(float entryValue);
    engine::Routine ShowInterAdRoutine();
    engine::Routine SetFalesRoutine();

    void StartAdverts();
    void FindStoredSelection();
    CharacterCard* SelectedCard() const;
    engine::GameObject* SelectedModel() const;
    void RefreshCoins();
};
