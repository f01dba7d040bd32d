/*
 * Draws an image as a single quad in its element's rectangle and adds the sprite to the fields
 * inherited from Graphic.
 */
#include "engine/ui/Image.h"

#include "engine/base/GameObject.h"

namespace vellorin {

void Image::describe(Describe<Image>& d) { d.inherit<Graphic>().field<&Image::sprite>("sprite"); }

void Image::draw(const GraphicDraw& at, DrawList& out) const {
    DrawCommand c;
    c.rect = at.rect;
    // Alphas multiply as well: 0.5 with a tint of 0.5 gives 0.25.
    c.color = color * at.tint;
    c.texture = sprite.name;
    c.source = gameObject().name();
    out.push_back(std::move(c));
}

} // namespace vellorin
