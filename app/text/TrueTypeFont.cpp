/*
 * Loads a font file into memory, sets up stb_truetype on those bytes, and answers measuring and
 * drawing requests from them. Metrics are kept in the font's own units and scaled to the asked
 * size on each call, so one loaded font serves all sizes. Measuring and glyph pictures both pass
 * code points through drawable, so a substituted character takes the width of the glyph that is
 * drawn.
 */
#include "app/text/TrueTypeFont.h"

#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "app/text/Utf8.h"

namespace vellorin {

TrueTypeFont::TrueTypeFont() : info_(std::make_unique<stbtt_fontinfo>()) {}
// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<TrueTypeFont> TrueTypeFont::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font file '" + file.string() + "'";
        return nullptr;
    }
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged as long as info_ is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.size() < 12 || offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        error = "font file '" + file.string() + "' is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    for (std::size_t c = 0; c < font->latinGlyphs_.size(); ++c)
        font->latinGlyphs_[c] = stbtt_FindGlyphIndex(font->info_.get(), static_cast<int>(c));
    return font;
}

int TrueTypeFont::glyphIndex(char32_t codePoint) const {
    if (codePoint < latinGlyphs_.size()) return latinGlyphs_[codePoint];
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint));
}

float TrueTypeFont::scale(float fontSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), fontSize); }

float TrueTypeFont::ascent(float fontSize) const { return static_cast<float>(ascent_) * scale(fontSize); }

// The descent is negative below the baseline, so subtracting it adds height: 1900 - (-500) + 0 is
// 2400 units, or about 23.4 pixels at size 20 with 2048 units per em.
float TrueTypeFont::lineHeight(float fontSize) const {
    return static_cast<float>(ascent_ - descent_ + lineGap_) * scale(fontSize);
}

char32_t TrueTypeFont::drawable(char32_t codePoint) const {
    if (glyphIndex(codePoint) != 0) return codePoint;
    return glyphIndex(replacementCharacter) != 0 ? replacementCharacter : U'?';
}

float TrueTypeFont::advance(char32_t previous, char32_t codePoint, float fontSize) const {
    const int glyph = glyphIndex(drawable(codePoint));
    int advanceWidth = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advanceWidth, &bearing);
    // Kerning belongs to the pair and is counted in the second glyph's advance, so the first
    // character of a line, with previous 0, gets none.
    const int kern = previous ? stbtt_GetGlyphKernAdvance(info_.get(), glyphIndex(drawable(previous)), glyph) : 0;
    return static_cast<float>(advanceWidth + kern) * scale(fontSize);
}

float TrueTypeFont::width(std::string_view utf8, float fontSize) const {
    float total = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, at);
        total += advance(previous, c, fontSize);
        previous = c;
    }
    return total;
}

// Padding must be above zero, as it divides. With padding 8 the value falls by 16 per pixel: 64 at
// 4 pixels outside the outline, 0 at 8.
TrueTypeFont::DistanceField TrueTypeFont::distanceField(char32_t codePoint, float fontSize, int padding) const {
    DistanceField field;
    int x = 0, y = 0;
    // 128 on the outline, falling by 128 / padding per pixel outside it: the whole padding is used.
    unsigned char* pixels =
        stbtt_GetGlyphSDF(info_.get(), scale(fontSize), glyphIndex(drawable(codePoint)), padding, 128,
                          128.0f / static_cast<float>(padding), &field.width, &field.height, &x, &y);
    if (!pixels) return {};
    field.xOffset = static_cast<float>(x);
    field.yOffset = static_cast<float>(y);
    field.pixels.assign(pixels, pixels + static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height));
    stbtt_FreeSDF(pixels, nullptr);
    return field;
}

} // namespace vellorin
