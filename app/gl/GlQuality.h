// What the drawing may spend on a frame, from the player's picture settings: the size of the shadow picture (or
// no shadows) and the share of the frame's pixels the 3D view is drawn at before it is stretched to fill the frame.
// The interface is always drawn at the full size, so text stays sharp whatever the 3D view costs. The share can also
// follow the frame rate instead (GlAdaptiveScale) in a shown window.
#pragma once

#include "app/gl/GlShadowMap.h"

namespace vellorin {

struct GlQuality {
    static constexpr float smallestScale = 0.25f;

    int shadowMapSize = GlShadowMap::defaultSize; // texels a side; 0 draws no shadows
    float renderScale = 1.0f;                     // smallestScale..1 of the frame's width and height
    bool adaptive = false;                        // renderScale is left aside: the frame rate picks the share

    bool operator==(const GlQuality&) const = default;
};

} // namespace vellorin
