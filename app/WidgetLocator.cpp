/*
 * Finds a widget by path and works out where its centre lies on the screen and what a pointer
 * there would hit. The checks run from the object itself to its canvas and then the screen, and
 * the first that fails returns its reason; an empty string means success. The caller can then pass
 * the hit and the widget to the ancestry test to learn whether something else covers it.
 */
#include "app/WidgetLocator.h"

#include <cmath>

#include "app/HeadlessSession.h"
#include "app/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace app {

std::string WidgetLocator::Locate(HeadlessSession& session, std::string_view path, Spot& spot) {
    engine::GameObject* object = session.FindObject(path);
    if (!object) return "no object at " + std::string(path);
    if (std::string reason = HeadlessSession::InactiveReason(*object); !reason.empty())
        return reason;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return object->Path() + " is not a widget (it has no RectTransform)";
    if (!engine::Canvas::IsShown(*object)) return object->Path() + " is not on a shown Canvas";
    // The spot is filled from here on, so the off-screen failure below leaves the widget,
    // rectangle and centre set but the hit not updated.
    spot.widget = object;
    spot.rect = rect->ScreenRect();
    spot.centre = spot.rect.center();
    const engine::DeviceFacts& screen = session.world().Service<engine::Device>().facts();
    const engine::Rect screenRect{0.0f, 0.0f, static_cast<float>(screen.screenWidth),
                                  static_cast<float>(screen.screenHeight)};
    // Only the centre has to be on the screen; a widget that is partly cut off still passes.
    if (!screenRect.Contains(spot.centre))
        return object->Path() + " is off the screen: its centre " + Describe(spot.centre) +
               " lies outside the " + std::to_string(screen.screenWidth) + "x" +
               std::to_string(screen.screenHeight) + " screen";
    spot.hit = session.world().Service<engine::UiInput>().Raycast(spot.centre);
    return {};
}

bool WidgetLocator::IsOn(const engine::GameObject& hit, const engine::GameObject& widget) {
    // Climbs from the hit towards the root, so a label inside a button counts as the button, but
    // the button's own parent does not.
    for (const engine::GameObject* o = &hit; o; o = o->parent())
        if (o == &widget) return true;
    return false;
}

std::string WidgetLocator::Describe(engine::Vector2 point) {
    return "(" + NumberText(point.x) + ", " + NumberText(point.y) + ")";
}

std::string WidgetLocator::Describe(const engine::Rect& rect) {
    const auto pixel = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return "x " + pixel(rect.xMin()) + ".." + pixel(rect.xMax()) + ", y " + pixel(rect.yMin()) +
           ".." + pixel(rect.yMax());
}

}  // namespace app
