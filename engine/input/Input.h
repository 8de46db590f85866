#pragma once

#include <string>
#include <string_view>

#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// Game code's view of the current world's input (its InputState). With no world current
// everything reads as released and zero.
class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // The wheel steps of this frame in y (positive away from the player); x is always 0.
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount).
    static Touch GetTouch(int index);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // For packages that publish on-screen controls; ignored with no world current.
    static void SetVirtualAxis(std::string name, float value);
    static void SetVirtualButton(std::string name, bool pressed);
};

}  // namespace engine
