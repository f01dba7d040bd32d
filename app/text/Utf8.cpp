/*
 * Decodes one code point per call from its lead byte and the continuation bytes that follow,
 * always moving at least one byte on, so a loop over broken text still ends.
 */
#include "app/text/Utf8.h"

namespace vellorin {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) extra = 1, value = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, value = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, value = lead & 0x07, smallest = 0x10000;
    else return replacementCharacter;
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed but read as the next lead: C3 41 gives
        // U+FFFD, then 'A'.
        if (at >= text.size() || !continuation(static_cast<unsigned char>(text[at]))) return replacementCharacter;
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return replacementCharacter;
    return value;
}

} // namespace vellorin
