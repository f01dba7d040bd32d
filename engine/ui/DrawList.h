// What the UI asks the screen to show this frame, in drawing order (later items cover earlier ones):
// textured or plain quads and single lines of text, in pixels with the origin top left. Tests read it; the
// GL backend draws it.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"

namespace vellorin {

struct DrawCommand {
    enum class Kind { Quad, Text };

    Kind kind = Kind::Quad;
    Rect rect;                       // pixels, origin top left; for text the box of the line
    glm::vec4 color{1.0f};           // multiplies the texture or the glyphs; alpha is opacity
    std::string texture;             // quads: empty draws plain colour
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f}; // quads: the part of the texture shown, origin top left
    std::string text;                // text: one line, UTF-8
    float fontSize = 0.0f;           // text: pixels
    std::string source;              // the object that drew it
};

using DrawList = std::vector<DrawCommand>;

} // namespace vellorin
