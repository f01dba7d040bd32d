// Breaks text into lines that fit a box and places each line by the box's alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace vellorin {

struct TextLine {
    std::string text;
    Rect rect; // pixels, origin top left
};

// Lines break at '\n', and with `wrap` also between words that would run past the box. A word longer than
// the box keeps its own line. Lines that do not fit the box's height still come out (text overflows).
std::vector<TextLine> layoutText(std::string_view text, const Rect& box, float fontSize, TextAnchor alignment,
                                 bool wrap, const FontMetrics& metrics);

// The lines of a text being typed towards `whole`: broken and placed as `whole`'s lines will be, each cut to
// what is typed so far, so a word being typed sits from its first letter where it ends. When `typed` is not
// the beginning of `whole` it is laid out on its own.
std::vector<TextLine> layoutTypedText(std::string_view typed, std::string_view whole, const Rect& box,
                                      float fontSize, TextAnchor alignment, bool wrap, const FontMetrics& metrics);

} // namespace vellorin
