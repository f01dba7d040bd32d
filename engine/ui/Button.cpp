/*
 * Turns a release into a click: the base class handles the release first, then the conditions for
 * onClick are tested.
 */
#include "engine/ui/Button.h"

#include "engine/base/GameObject.h"

namespace vellorin {

void Button::describe(Describe<Button>& d) { d.inherit<Selectable>().field<&Button::onClick>("onClick"); }

void Button::pointerUp(glm::vec2 point, bool over) {
    Selectable::pointerUp(point, over);
    if (over && interactable && isActiveAndEnabled()) onClick.Invoke(gameObject(), "onClick");
}

} // namespace vellorin
