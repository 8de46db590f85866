/*
 * Turns a press of the key or gamepad button into a click on the topmost marked button. BeginFrame
 * reads the input and calls Back, which clicks what Target picks. Target searches the world's
 * markers anew on each call, so nothing has to be updated when dialogs open or close.
 */
#include "engine/ui/EscapeRouter.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EscapeButton.h"
#include "engine/ui/UiInput.h"

namespace engine {

HT_REFLECT(EscapeButton, Component) {}

namespace {

// Where the object sits in drawing order: its index among the roots, then among each
// parent's children; a later path is drawn later (children after their parents).
std::vector<size_t> HierarchyPath(const GameObject& object, const World& world) {
    // Filled from the object upwards by inserting at the front, so the root's index comes first.
    // The second child of the third root gives {2, 1}. Vectors compare lexicographically, so its
    // first child {2, 1, 0} ranks after it, and the next root {3} after both.
    std::vector<size_t> path;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        path.insert(path.begin(),
                    std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
    }
    const auto& roots = world.roots();
    path.insert(path.begin(), std::find(roots.begin(), roots.end(), o) - roots.begin());
    return path;
}

int SortingOrderOf(const Button& button) {
    const Canvas* canvas = button.gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->rootCanvas().sortingOrder : 0;
}

}  // namespace

Button* EscapeRouter::Target() const {
    const UiInput& ui = world().Service<UiInput>();
    Button* best = nullptr;
    for (EscapeButton* marker : world().FindObjectsOfType<EscapeButton>()) {
        if (!marker->enabled()) continue;
        Button* button = marker->gameObject().GetComponent<Button>();
        if (!button || !ui.Reachable(*button)) continue;
        if (!best) {
            best = button;
            continue;
        }
        const int sa = SortingOrderOf(*button), sb = SortingOrderOf(*best);
        // Paths are built only when the sorting orders tie, as each one walks the hierarchy.
        if (sa > sb || (sa == sb && HierarchyPath(button->gameObject(), world()) >
                                        HierarchyPath(best->gameObject(), world())))
            best = button;
    }
    return best;
}

bool EscapeRouter::Back() {
    Button* button = Target();
    if (!button) return false;
    Log::Info("escape: " + button->gameObject().Path());
    return button->Click();
}

void EscapeRouter::BeginFrame() {
    const InputState& input = world().Service<InputState>();
    // None and Count mean that no key or button is bound, so they are not passed to the input
    // queries.
    const bool pressed = (key != KeyCode::None && input.GetKeyDown(key)) ||
                         (pad != GamepadButton::Count && input.GetGamepadButtonDown(pad));
    if (pressed) Back();
}

}  // namespace engine
