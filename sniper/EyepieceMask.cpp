/*
 * Places the mask's picture with fitted(), then lays flat-coloured quads over what is left of the
 * element, so the whole area is covered at any shape. Strips and picture share one tinted colour,
 * and draw() appends them to the caller's list in that order.
 */
#include "sniper/EyepieceMask.h"

#include <algorithm>

#include "engine/base/GameObject.h"

namespace vellorin {

void EyepieceMask::describe(Describe<EyepieceMask>& d) {
    d.inherit<Graphic>().field<&EyepieceMask::sprite>("sprite").field<&EyepieceMask::aspect>("aspect");
}

Rect EyepieceMask::fitted(const Rect& area, float aspect) {
    if (aspect <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return area;
    // For aspect 2, a 1600 x 900 area gives width 1600, height 800 and y offset 50; 2000 x 900
    // gives 1800 x 900 and x offset 100.
    const float width = std::min(area.width, area.height * aspect);
    const float height = width / aspect;
    return {area.x + (area.width - width) * 0.5f, area.y + (area.height - height) * 0.5f, width, height};
}

void EyepieceMask::draw(const GraphicDraw& at, DrawList& out) const {
    const Rect lens = fitted(at.rect, aspect);
    const auto quad = [&](const Rect& rect, const std::string& texture) {
        // Strips on the axis that fits exactly have no size.
        if (rect.width <= 0.0f || rect.height <= 0.0f) return;
        DrawCommand c;
        c.rect = rect;
        c.color = color * at.tint;
        c.texture = texture;
        c.source = gameObject().name();
        out.push_back(std::move(c));
    };
    const Rect& a = at.rect;
    quad({a.x, a.y, a.width, lens.y - a.y}, "");                            // above
    quad({a.x, lens.yMax(), a.width, a.yMax() - lens.yMax()}, "");          // below
    quad({a.x, lens.y, lens.x - a.x, lens.height}, "");                     // left
    quad({lens.xMax(), lens.y, a.xMax() - lens.xMax(), lens.height}, "");   // right
    quad(lens, sprite.name);
}

} // namespace vellorin
