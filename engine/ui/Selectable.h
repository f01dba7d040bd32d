// The part buttons and sliders share: whether they take touches (interactable) and the tint they give the
// graphics of their own object while pressed or switched off. The UI system tells it about the pointers
// that press on it, with its rectangle in screen pixels (origin bottom left).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace vellorin {

class Selectable : public Component {
public:
    static void describe(Describe<Selectable>& d);

    bool interactable = true;
    // A game controller's menu focus rests on it: the canvas draws a frame around it.
    bool focused = false;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    bool pressed() const { return presses_ > 0; }
    glm::vec4 tint() const;

    virtual void pointerDown(glm::vec2 point, const Rect& screenRect);
    virtual void pointerDrag(glm::vec2 point, const Rect& screenRect);
    // `over` says whether the pointer was lifted over this element.
    virtual void pointerUp(glm::vec2 point, bool over);
    virtual void pointerCancel();

    void OnDisable() override { presses_ = 0; }

private:
    int presses_ = 0;
};

} // namespace vellorin
