// The round hole of a sight picture: the scope is drawn as one square picture, opaque but for a see-through disc in
// its middle. The circle found here bounds every texel that is not fully opaque, so outside it the picture hides
// whatever is under it and the view there need not be drawn.
#pragma once

#include <optional>

namespace vellorin {

class Texture2D;

class SightHole {
public:
    // How far past a texel that is not opaque a pixel may still pick it up, in texels each way: linear filtering
    // reaches half a texel, the rest allows for where the picture's square falls between whole pixels.
    static constexpr float filterReach = 1.5f;

    // The radius of the circle about the picture's middle outside which every texel the interface may blend into
    // a pixel is opaque, as a share of the side of the square the picture is stretched over (distances across a
    // picture that is not square are counted in that square). None when the picture is see-through up to its
    // corners, or wholly opaque (nothing to see through it).
    static std::optional<float> radiusShare(const Texture2D& picture);
};

} // namespace vellorin
