// A canvas element that shows something (text, an image). Its colour multiplies what it draws; alpha is
// opacity. Graphics with raycastTarget take touches: the topmost one under a finger decides which button or
// slider (on it or an ancestor) gets the touch, and a graphic with none of them blocks what lies below.
#pragma once

#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/ui/DrawList.h"

namespace vellorin {

class FontMetrics;

// Where and how one graphic is drawn this frame.
struct GraphicDraw {
    Rect rect;               // pixels, origin top left
    float pixelScale = 1.0f; // pixels per canvas unit, the element's scale included
    glm::vec4 tint{1.0f};    // from a button or slider on the same object (pressed, disabled)
    const FontMetrics* metrics = nullptr;
};

class Graphic : public Component {
public:
    static void describe(Describe<Graphic>& d);

    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    virtual void draw(const GraphicDraw& at, DrawList& out) const = 0;
};

} // namespace vellorin
