#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {

class InputState;
class World;

// Turns SDL's keyboard, mouse, touch and game-controller events into InputState calls.
// Positions become screen points with y up from the bottom; fingers get small ids from 0,
// reused once lifted. A game controller feeds the gamepad state (sticks past their dead zone,
// triggers, buttons); what they do is the game's choice. Typing goes into the focused input
// field; Return finishes the edit.
class SdlInputFeed {
  public:
    static constexpr float kStickDeadZone = 0.2f;

    explicit SdlInputFeed(World& world);
    ~SdlInputFeed();
    SdlInputFeed(const SdlInputFeed&) = delete;
    SdlInputFeed& operator=(const SdlInputFeed&) = delete;

    // Window size in SDL's coordinates and the drawable's in pixels (they differ on high
    // density displays); screen points are drawable pixels.
    void SetScreenSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Returns whether the event was input (and was taken).
    bool Handle(const SDL_Event& event);

    static KeyCode KeyFor(int32_t sdlKeycode);
    // GamepadButton::Count for a button the game does not know.
    static GamepadButton ButtonForController(int sdlButton);
    // A stick's (or trigger's) raw reading (-32768..32767) as an axis value: 0 inside the dead
    // zone, then rising to +-1; SDL's y grows downwards, so pass invert for the vertical axes.
    static float StickValue(int16_t raw, bool invert);

  private:
    Vector2 ToScreen(float windowX, float windowY) const;
    void HandleKey(KeyCode key, bool pressed, bool repeat);
    void HandleFinger(int64_t sdlFinger, int phase, float normalX, float normalY);
    void HandleStick(int axis, int16_t raw);
    void HandleText(const char* utf8);
    void EraseLastCharacter();
    void FinishEditing();
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);

    World& world_;
    InputState& input_;
    int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
    std::map<int64_t, int> fingers_;        // SDL finger id -> our finger id
    std::map<int32_t, void*> controllers_;  // instance id -> SDL_GameController
};

}  // namespace engine
