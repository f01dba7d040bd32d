/*
 * Counts the pointers pressing on the element and picks its tint from that count, so with two
 * fingers down it stays pressed until both are gone.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace vellorin {

void Selectable::describe(Describe<Selectable>& d) {
    d.field<&Selectable::interactable>("interactable")
        .field<&Selectable::normalColor>("normalColor")
        .field<&Selectable::pressedColor>("pressedColor")
        .field<&Selectable::disabledColor>("disabledColor");
}

glm::vec4 Selectable::tint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Selectable::pointerDown(glm::vec2, const Rect&) { ++presses_; }

void Selectable::pointerDrag(glm::vec2, const Rect&) {}

// Stops at zero because OnDisable clears the count while a finger may still be down.
void Selectable::pointerUp(glm::vec2, bool) { presses_ = std::max(presses_ - 1, 0); }

void Selectable::pointerCancel() { presses_ = std::max(presses_ - 1, 0); }

} // namespace vellorin
