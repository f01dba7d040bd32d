// A canvas button: a press and a release over it, while interactable, is a click, which fires onClick.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vellorin {

class Button : public Selectable {
public:
    static void describe(Describe<Button>& d);

    UiEvent onClick;

    void pointerUp(glm::vec2 point, bool over) override;
};

} // namespace vellorin
