/*
 * Draws either part of the sight with one attribute-less call, whose vertex count follows from the
 * segments: 186 vertices for the disc, 384 for what lies beside it.
 */
#include "app/gl/GlSightDisc.h"

#include <epoxy/gl.h>

#include "app/gl/GlProgram.h"

namespace vellorin {

void GlSightDisc::draw(GlProgram& program, const glm::vec4& viewport, const glm::vec3& disc, Part part) {
    const bool beside = part == Part::Beside;
    program.set("uViewport", viewport);
    program.set("uDisc", disc);
    program.set("uBeside", beside ? 1 : 0);
    program.set("uSegments", segments);
    glDrawArrays(GL_TRIANGLES, 0, beside ? segments * 6 : (segments - 2) * 3);
}

} // namespace vellorin
