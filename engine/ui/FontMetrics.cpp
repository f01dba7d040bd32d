#include "engine/ui/FontMetrics.h"

namespace vellorin {

float MonospaceFontMetrics::width(std::string_view utf8, float fontSize) const {
    int glyphs = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++glyphs; // continuation bytes belong to the glyph before
    return static_cast<float>(glyphs) * fontSize * 0.5f;
}

} // namespace vellorin
