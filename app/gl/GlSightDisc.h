// The round sight in a camera's viewport as triangles made in the vertex shader (`shaders::discVertex`): the disc
// itself, for the image effects to work only where the sight shows, or everything beside it out past the
// viewport's corners, for the scene to fill the depth of at the near plane so nothing is shaded there. Both share
// one polygon drawn round the circle, so together they cover the viewport once and the disc holds the whole circle.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vellorin {

class GlProgram;

class GlSightDisc {
public:
    enum class Part { Inside, Beside };
    static constexpr int segments = 64; // a power of two: the disc is cut in halves of halves
    static_assert((segments & (segments - 1)) == 0 && segments >= 4);

    // Draws `part` of `disc` (centre x, y and radius, pixels) in `viewport` (pixels, x, y from the bottom left,
    // width, height) with `program`, in use, built on `shaders::discVertex`. Any vertex array may be bound: the
    // shader reads no attributes.
    static void draw(GlProgram& program, const glm::vec4& viewport, const glm::vec3& disc, Part part);
};

} // namespace vellorin
