// The binoculars' eyepiece mask: its picture (dark, with clear round lenses) kept at its own shape, as large
// as fits the element, centred; whatever the picture leaves uncovered is filled with the mask's colour, so
// the lenses stay round at any window shape.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class EyepieceMask : public Graphic {
public:
    static void describe(Describe<EyepieceMask>& d);

    TextureRef sprite;
    float aspect = 2.0f; // the picture's width over its height

    // Where the picture goes inside `area`: the largest rectangle of `aspect` that fits, centred.
    static Rect fitted(const Rect& area, float aspect);

    void draw(const GraphicDraw& at, DrawList& out) const override;
};

} // namespace vellorin
