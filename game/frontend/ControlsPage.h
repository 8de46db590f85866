#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The settings' controls page: every action with its key and gamepad button. Clicking a row
// waits for the next key or gamepad button and binds it there (Escape or Start cancels; the moving
// keys and Escape stay as they are); the map is saved at once. It also switches mouse look between
// right-drag and a captured pointer, sets the mouse sensitivity, and resets everything to the
// defaults. The page builds its rows itself when first shown; its Back closes it, as Escape does.
class ControlsPage : public engine::Component {
  public:
    static constexpr float kSensitivityStep = 0.2f;
    static constexpr const char* kListening = "press a key or button (Esc cancels)";

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Open();
    void Close();
    // Waits for the input to bind to `action`.
    void Listen(const std::string& action);
    void ToggleMouseLook();
    void ChangeSensitivity(int steps);
    void ResetToDefaults();

    const std::string& listeningFor() const { return listening_; }
    const std::string& status() const;

  private:
    void Build();
    engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                               engine::Vector2 position, engine::Vector2 size);
    engine::Text& Label(engine::GameObject& parent, const std::string& name,
                        engine::Vector2 position, engine::Vector2 size, int alignment);
    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent,
                               engine::Vector2 position, engine::Vector2 size,
                               const std::string& caption);
    void Refresh();
    bool TakeKey();
    bool TakePad();
    void Bound(const std::string& gaveUp, bool key);
    void SetStatus(const std::string& text);
    void SetBackArmed(bool armed);

    engine::GameObject* window_ = nullptr;
    engine::Text* status_ = nullptr;
    engine::Text* mouseLook_ = nullptr;
    engine::Text* sensitivity_ = nullptr;
    engine::GameObject* back_ = nullptr;
    std::string listening_;
    bool listenedThisFrame_ = false;
};
