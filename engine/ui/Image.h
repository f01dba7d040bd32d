// A canvas picture: a texture (sprite) stretched over the element's rectangle, tinted by its colour; without
// a texture it is a plain rectangle of that colour.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class Image : public Graphic {
public:
    static void describe(Describe<Image>& d);

    TextureRef sprite;

    void draw(const GraphicDraw& at, DrawList& out) const override;
};

} // namespace vellorin
