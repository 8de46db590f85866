#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/PrefKeys.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

// Shows and stores the player's name.
class Profile : public engine::Component {
  public:
    static constexpr const char* playerNameKey = PrefKeys::playerNameKey;

    engine::InputField* nameInputField = nullptr;
    std::vector<engine::Text*> textsToUpdate;
    std::string savedName;

    // Shows the stored name, if there is one.
    void Start() override;
    // Stores the input field's text as the name, at once, and shows it.
    void SaveName();
    void UpdateTexts(const std::string& playerName);
};
