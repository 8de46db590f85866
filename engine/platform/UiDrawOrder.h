#pragma once

#include <vector>

#include "engine/platform/UiDrawItem.h"

namespace engine {

class GameObject;
class World;

// What the UI pass paints, back to front: root canvases by sortingOrder (ties in hierarchy
// order), and inside one canvas in hierarchy order (parents before children, earlier siblings
// before later ones), the same order UiInput hit-tests in reverse. Inactive objects, disabled
// components, hidden canvases and fully transparent groups are left out.
//
// Buttons, toggles, sliders and input fields get their stock look only when they have a
// rectangle of their own and no Image or RawImage on them or below them: a widget built from
// images shows those instead.
class UiDrawOrder {
  public:
    static std::vector<UiDrawItem> Collect(const World& world);

  private:
    static void CollectObject(const GameObject& object, std::vector<UiDrawItem>& out);
    static bool HasOwnImages(const GameObject& object);
};

}  // namespace engine
