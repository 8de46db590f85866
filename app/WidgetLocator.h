#pragma once

#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {

class HeadlessSession;

// Where a widget sits on screen, by the layout the UI's hit test uses at the device's current
// screen size, and what a pointer at that spot would hit.
class WidgetLocator {
  public:
    struct Spot {
        engine::GameObject* widget = nullptr;
        engine::Vector2 centre;
        engine::Rect rect;                  // the widget's rectangle on screen (pixels, y up)
        engine::GameObject* hit = nullptr;  // the topmost widget there, or null
    };

    // Fills `spot`, or says why the widget cannot be pointed at: missing, inactive, not a
    // widget, its canvas hidden, or its centre off the screen.
    static std::string Locate(HeadlessSession& session, std::string_view path, Spot& spot);

    // Whether a pointer on `hit` counts as being on `widget`: the widget itself or a child.
    static bool IsOn(const engine::GameObject& hit, const engine::GameObject& widget);

    // "(640, 360)"
    static std::string Describe(engine::Vector2 point);
    // "x 580..700, y 330..390", whole pixels
    static std::string Describe(const engine::Rect& rect);
};

}  // namespace app
