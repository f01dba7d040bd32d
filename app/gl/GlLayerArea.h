// The part of the on-demand layer a frame's cameras drew into, in pixels (x, y from the bottom left, width,
// height). The layer is cleared and laid over the frame only there: the HUD camera drawn through the scope
// touches a few small meshes, and clearing and blending the whole screen for them cost two full-screen passes.
#pragma once

#include <glm/vec4.hpp>

namespace vellorin {

struct CameraDraw;

class GlLayerArea {
public:
    // What `draw` may cover: its whole viewport when it clears colour or has image effects, else the screen
    // box of the bounds of the meshes its view can show (GlViewCull; the whole viewport when one reaches behind
    // the camera); empty with none.
    // Never more than the part of it left in sight.
    static glm::vec4 drawnBy(const CameraDraw& draw);
    // The smallest box holding both; an empty box (no width or height) adds nothing.
    static glm::vec4 merged(const glm::vec4& a, const glm::vec4& b);
    // The part both hold; an empty box when they do not overlap.
    static glm::vec4 overlap(const glm::vec4& a, const glm::vec4& b);
    static bool empty(const glm::vec4& area) { return area.z <= 0.0f || area.w <= 0.0f; }

private:
    static glm::vec4 boxOf(const CameraDraw& draw);
};

} // namespace vellorin
