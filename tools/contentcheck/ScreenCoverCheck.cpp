/*
 * Tests each widget that can take taps against the screens lying over it. Check first collects the
 * drawn images, builds the list of screens from them and from the panels the click opened, then
 * finds the topmost screen covering each widget. Without one, the widget must receive the tap at
 * its own centre; with one, it must be both untappable and hidden. All geometry is judged at the
 * widget's centre point, and the draw order is taken once per call, so the world must not change
 * during it.
 */
#include "tools/contentcheck/ScreenCoverCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "tools/contentcheck/DrawOrder.h"

namespace contentcheck {

namespace {

// Points at an object of the world, so it is valid only while that object lives.
struct Screen {
    const engine::GameObject* object;
    engine::Rect area;
    bool opened;  // by the click: covers what was shown before, drawn above it or not
};

// Images draw areas; text never hides what lies beneath it.
bool IsImage(const engine::Graphic& graphic) {
    return dynamic_cast<const engine::Image*>(&graphic) ||
           dynamic_cast<const engine::RawImage*>(&graphic);
}

bool Drawn(const engine::Graphic& graphic) {
    return graphic.enabled() && graphic.gameObject().activeInHierarchy() &&
           engine::Canvas::IsShown(graphic.gameObject()) && IsImage(graphic);
}

std::vector<const engine::Graphic*> DrawnImages(engine::World& world) {
    std::vector<const engine::Graphic*> images;
    for (const engine::Graphic* g : world.FindObjectsOfType<engine::Graphic>())
        if (Drawn(*g)) images.push_back(g);
    return images;
}

// Backdrops come from images that are opaque enough and fill the screen; opened panels are added
// whether or not they draw an image themselves.
std::vector<Screen> ScreensOf(const std::vector<const engine::Graphic*>& images,
                              const ScreenCoverCheck::State& state, const DrawOrder& order) {
    std::vector<Screen> screens;
    for (const engine::Graphic* g : images) {
        const engine::Rect area = DrawOrder::ScreenRectOf(g->gameObject());
        if (g->EffectiveAlpha() >= ScreenCoverCheck::kBackdropAlpha && order.IsFullScreen(area))
            screens.push_back({&g->gameObject(), area, false});
    }
    for (const engine::GameObject* panel : state.opened) {
        // A panel may be a small frame around a full-screen child that makes it a screen.
        auto visit = [&](auto& self, const engine::GameObject& o) -> bool {
            // An inactive branch is not searched, so a hidden full-screen child does not turn its
            // panel into a screen.
            if (!o.activeInHierarchy()) return false;
            if (order.IsFullScreen(DrawOrder::ScreenRectOf(o))) return true;
            for (const engine::GameObject* child : o.children())
                if (self(self, *child)) return true;
            return false;
        };
        // The lambda gets itself as an argument because it cannot name itself in its own body. The
        // huge area is only a filler: CoveringScreen does not read the area of an opened screen.
        if (visit(visit, *panel)) screens.push_back({panel, engine::Rect{0, 0, 1e9f, 1e9f}, true});
    }
    return screens;
}

bool TakesTaps(const engine::Selectable& widget) {
    const engine::GameObject& o = widget.gameObject();
    return widget.IsInteractable() && engine::Canvas::IsShown(o) &&
           engine::CanvasGroup::BlocksRaycastsAt(o) && o.GetComponent<engine::RectTransform>();
}

// The topmost screen that ought to hide the widget, or null.
const Screen* CoveringScreen(const engine::GameObject& widget, engine::Vector2 centre,
                             const std::vector<Screen>& screens,
                             const ScreenCoverCheck::State& state, const DrawOrder& order) {
    // The result points into `screens`, so that vector must outlive it.
    const Screen* top = nullptr;
    for (const Screen& s : screens) {
        // A screen does not cover its own content, nor a widget that contains the screen.
        if (DrawOrder::IsInside(widget, *s.object) || DrawOrder::IsInside(*s.object, widget))
            continue;
        // An opened panel covers just the widgets shown before the click, so those that the same
        // click revealed elsewhere are not held against it.
        const bool covers = s.opened ? state.shownBefore.contains(widget.id())
                                     : s.area.Contains(centre) && order.Above(*s.object, widget);
        if (!covers) continue;
        if (!top || order.Above(*s.object, *top->object)) top = &s;
    }
    return top;
}

// Looks at every drawn image, not just full-screen ones, so a small panel over the widget's centre
// is enough to hide it. A full-screen image at alpha 0.3 passes the 0.05 limit and is a screen,
// but stays under 0.6 and so hides nothing.
bool Hidden(const engine::GameObject& widget, engine::Vector2 centre,
            const std::vector<const engine::Graphic*>& images, const DrawOrder& order) {
    for (const engine::Graphic* g : images)
        if (g->EffectiveAlpha() >= ScreenCoverCheck::kHidingAlpha &&
            order.Above(g->gameObject(), widget) &&
            DrawOrder::ScreenRectOf(g->gameObject()).Contains(centre))
            return true;
    return false;
}

// Uses the root canvas, so panels on nested canvases are reported under one name; without a canvas
// the object's own path stands in.
std::string CanvasOf(const engine::GameObject& object) {
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas().gameObject().Path() : object.Path();
}

}  // namespace

void ScreenCoverCheck::Check(engine::World& world, const State& state,
                             std::vector<ContentProblem>& out) {
    const DrawOrder order(world);
    const std::vector<const engine::Graphic*> images = DrawnImages(world);
    const std::vector<Screen> screens = ScreensOf(images, state, order);
    const engine::UiInput& input = world.Service<engine::UiInput>();
    for (const engine::Selectable* widget : world.FindObjectsOfType<engine::Selectable>()) {
        if (!TakesTaps(*widget)) continue;
        const engine::GameObject& object = widget->gameObject();
        const engine::Vector2 centre = DrawOrder::ScreenRectOf(object).center();
        const engine::GameObject* hit = input.Raycast(centre);
        // The hit may be a child, such as a label in a button, so the nearest selectable above it
        // counts as the one that takes the tap.
        const engine::Selectable* taker =
            hit ? hit->GetComponentInParent<engine::Selectable>() : nullptr;
        const bool clickable = taker && &taker->gameObject() == &object;
        const Screen* screen = CoveringScreen(object, centre, screens, state, order);
        if (!screen) {
            // On the top screen: a widget there must take its own taps.
            if (!clickable && hit)
                out.push_back({state.scene, object.Path(), "is covered by " + hit->Path(),
                               state.context + ", the tap lands on " + hit->Path()});
            continue;
        }
        const bool visible = !Hidden(object, centre, images, order);
        // The wanted result for a covered widget: it neither takes the tap nor shows. From here on
        // at least one of the two is true.
        if (!clickable && !visible) continue;
        const std::string how = clickable && visible ? "shows and takes taps"
                                : clickable          ? "takes taps"
                                                     : "shows";
        // One line per canvas, not per panel of it: a canvas's panels tend to share the fault.
        const std::string where = screen->opened ? " over a screen of " : " through a screen of ";
        // The exact panel and the tap's target go into the detail, while the message itself names
        // just the canvas.
        out.push_back({state.scene, object.Path(), how + where + CanvasOf(*screen->object),
                       screen->object->Path() + " " + state.context +
                           (hit ? ", the tap lands on " + hit->Path() : "")});
    }
}

}  // namespace contentcheck
