/*
 * These helpers assemble UI objects in code: Canvas makes a root, and the others create a child
 * under the parent they are given, in that parent's world. Place gives each new object its
 * rectangle before the visible components are added. Button is composed from Panel and Label. No
 * state is kept here, so callers hold on to the returned references if they want to change a piece
 * later.
 */
#include "packages/overlay/OverlayBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {

// Adds the RectTransform itself, so call it once per new object. The rectangle is returned so that
// Panel can go on to change its anchors.
engine::RectTransform& Place(GameObject& object, engine::Vector2 position, engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

GameObject& OverlayBuilder::Canvas(engine::World& world, const std::string& name,
                                   int sortingOrder) {
    GameObject& root = world.CreateObject(name);
    Place(root, {0.0f, 0.0f}, {100.0f, 100.0f});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    world.DontDestroyOnLoad(root);
    return root;
}

GameObject& OverlayBuilder::Panel(GameObject& parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size,
                                  engine::Color color, bool stretch) {
    GameObject& panel = parent.world().CreateObject(name, &parent);
    engine::RectTransform& rect = Place(panel, position, size);
    // The anchors go to the parent's opposite corners, so the rectangle follows the parent's size.
    // The size then counts on top of the parent's extent, which is why zero fills it exactly.
    if (stretch) {
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
    }
    panel.AddComponent<engine::Image>().color = color;
    return panel;
}

// Text starts out white and centred in its rectangle; the returned component lets the caller
// restyle it or change the words.
engine::Text& OverlayBuilder::Label(GameObject& parent, const std::string& name,
                                    const std::string& text, engine::Vector2 position,
                                    engine::Vector2 size, int fontSize) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    Place(object, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = engine::Text::Alignment::MiddleCenter;
    label.color = engine::Color::White();
    return label;
}

GameObject& OverlayBuilder::Button(GameObject& parent, const std::string& name,
                                   const std::string& caption, engine::Vector2 position,
                                   engine::Vector2 size, engine::Color color,
                                   std::function<void()> onClick) {
    GameObject& button = Panel(parent, name, position, size, color);
    // The panel already supplies the rectangle and the coloured image, so just the click handling
    // is added. The callback is moved in and must not be used here afterwards.
    button.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
    // The caption's rectangle has the button's own size at zero offset, which centres the text on
    // it.
    Label(button, "Label", caption, {0.0f, 0.0f}, size, 28);
    return button;
}
