#pragma once

#include <string>
#include <vector>

#include "engine/core/CachedLookup.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class EscapeButton;
class GameObject;
}  // namespace engine
class CarControlsInput;
class ThirdPersonInput;
class UICanvasControllerInput;

// Keyboard, mouse and gamepad play beside the touch controls, on the HUD. Each click action
// of GameActions presses the HUD button that does it (found by the handler its click list
// calls), and only while a player could click that button; a few in-car actions (reset,
// lights, camera) go to the player's car when the HUD has no button for them at all. Held actions
// (jump, run, handbrake, nitro) are read by the character and car controls, which take their keys
// from the map. Every such button gets a small hint with its key. The mouse turns the town camera
// (the orbit rig) and the character's look while the right button is held, or always with the
// pointer captured (the "MouseLook" setting), scaled by "MouseSensitivity"; the right stick turns
// them too.
class DesktopControls : public engine::Component {
  public:
    static constexpr const char* kHintName = "KeyHint";
    static constexpr int kRightMouseButton = 1;
    // Camera turn per screen point of mouse movement at sensitivity 1.
    static constexpr float kDegreesPerPoint = 0.25f;

    bool showHints = true;

    void Awake() override;
    void Update() override;

    // The HUD objects that do `action` (shown or not): click buttons and held pads.
    std::vector<engine::GameObject*> ButtonsFor(const std::string& action) const;
    // Does the action as its button would; false when nothing could take it now.
    bool Trigger(const std::string& action);

  private:
    void ApplyBindings() const;
    void ApplyPointerCapture() const;
    void TurnCameraRigs() const;
    bool Fallback(const std::string& action) const;
    engine::Button* FirstReachable(const std::vector<engine::GameObject*>& objects) const;
    void StopHorn() const;
    void RefreshHints();
    void PutHint(engine::GameObject& button, const std::string& label);

    int hintsVersion_ = -1;
    int hintsFrame_ = 0;
    // Every frame sets the bindings of each input and every few frames looks at every button;
    // what exists changes far more rarely than that.
    mutable engine::CachedLookup<ThirdPersonInput> characterInputs_{true};
    mutable engine::CachedLookup<CarControlsInput> carInputs_{true};
    mutable engine::CachedLookup<UICanvasControllerInput> canvasInputs_{true};
    mutable engine::CachedLookup<engine::Button> buttons_{true};
    mutable engine::CachedLookup<engine::EscapeButton> escapeButtons_{true};
};
