/*
 * Builds the network's user interface in code from engine objects. Root makes a canvas of its own,
 * and the other helpers hang a child on a given parent, in that parent's world. Fill and
 * MakeButton both start from Box, and MakeButton lays a Label over it as the caption. Nothing is
 * kept here: callers get references and take a whole widget down by destroying its root.
 */
#include "packages/adnetwork/AdWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace adnet {

using engine::GameObject;
using engine::Vector2;

GameObject& AdWidgets::Root(engine::World& world, const std::string& name, int order) {
    GameObject& root = world.CreateObject(name);
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    // Positions and sizes passed to the other helpers are in units of this resolution, not in
    // screen pixels.
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    world.DontDestroyOnLoad(root);
    return root;
}

GameObject& AdWidgets::Box(GameObject& parent, const std::string& name, Vector2 position,
                           Vector2 size, engine::Color color) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    object.AddComponent<engine::Image>().color = color;
    return object;
}

GameObject& AdWidgets::Fill(GameObject& parent, const std::string& name, engine::Color color) {
    GameObject& object = Box(parent, name, {0, 0}, {0, 0}, color);
    auto* rect = object.GetComponent<engine::RectTransform>();
    // With the anchors on the parent's opposite corners, the zero sizeDelta given to Box means no
    // difference from the parent's size, so the box follows the parent when it changes.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return object;
}

engine::Text& AdWidgets::Label(GameObject& parent, const std::string& name, Vector2 position,
                               Vector2 size, const std::string& text, int fontSize) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = engine::Text::Alignment::MiddleCenter;
    // Text takes no clicks, so a tap on a button's caption reaches the button beneath it.
    label.raycastTarget = false;
    return label;
}

engine::Button& AdWidgets::MakeButton(GameObject& parent, const std::string& name, Vector2 position,
                                      Vector2 size, const std::string& caption,
                                      engine::Color color) {
    GameObject& object = Box(parent, name, position, size, color);
    auto& button = object.AddComponent<engine::Button>();
    // The caption is nearly black whatever the button's colour, so a dark button would hide it.
    Label(object, "Label", {0, 0}, size, caption, 24).color = {0.1f, 0.1f, 0.1f, 1.0f};
    return button;
}

}  // namespace adnet
