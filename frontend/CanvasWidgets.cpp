/*
 * Builds canvas elements in code, each function adding to a simpler one: element makes the placed
 * object, panel gives it a coloured image, and button puts a click handler and a label on a panel.
 * Objects are parented to the given element, so positions are relative to it.
 */
#include "frontend/CanvasWidgets.h"

#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vellorin::widgets {

GameObject& element(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size) {
    GameObject& object = parent.world().createObject(std::move(name));
    object.transform().setParent(&parent.transform(), false);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

GameObject& filling(GameObject& parent, std::string name) {
    GameObject& object = element(parent, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* rect = object.getComponent<RectTransform>();
    // The anchors span the whole parent, and the zero size passed to element adds nothing to that
    // span.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    return object;
}

GameObject& panel(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
    GameObject& object = element(parent, std::move(name), position, size);
    object.addComponent<Image>().color = colour;
    return object;
}

Text& label(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, std::string_view text,
            int fontSize, TextAnchor alignment, glm::vec4 colour) {
    GameObject& object = element(parent, std::move(name), position, size);
    auto& t = object.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = colour;
    // Text lets touches through; otherwise a label would take the touches meant for the button
    // beneath it.
    t.raycastTarget = false;
    return t;
}

Text& button(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, std::string_view text,
             std::function<void()> onClick, int fontSize) {
    // The name is copied here, not moved, because the label's name is built from it below.
    GameObject& object = panel(parent, name, position, size, buttonColour);
    object.addComponent<Button>().onClick.AddListener(std::move(onClick));
    return label(object, name + "Label", {0.0f, 0.0f}, size, text, fontSize, TextAnchor::MiddleCenter);
}

} // namespace vellorin::widgets
