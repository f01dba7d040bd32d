// A TrueType font read with stb_truetype: advances and kerning to measure lines, and glyph pictures as signed
// distance fields, which stay sharp at every size the UI asks for from one set of pictures.
// TrueTypeFontMetrics hands the same measurements to the UI's layout, so text wraps where it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontMetrics.h"

struct stbtt_fontinfo;

namespace vellorin {

class TrueTypeFont {
public:
    // A glyph's distance field: 128 on the outline, more inside. Offsets place its top-left corner from the pen
    // on the baseline (y down), in pixels of the size it was made at.
    struct DistanceField {
        int width = 0;
        int height = 0;
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        std::vector<std::uint8_t> pixels; // width * height, top row first
    };

    // Null with `error` saying why when the file is missing or is not a font.
    static std::shared_ptr<TrueTypeFont> load(const std::filesystem::path& file, std::string& error);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Sizes are pixels per em.
    float ascent(float fontSize) const;
    float lineHeight(float fontSize) const;
    // How far the pen moves for `codePoint` after `previous` (0: none), kerning included.
    float advance(char32_t previous, char32_t codePoint, float fontSize) const;
    float width(std::string_view utf8, float fontSize) const;
    // Code points the font has no glyph for are drawn as this one.
    char32_t drawable(char32_t codePoint) const;
    // Empty pixels for glyphs with nothing to draw (a space).
    DistanceField distanceField(char32_t codePoint, float fontSize, int padding) const;

private:
    TrueTypeFont();
    int glyphIndex(char32_t codePoint) const;
    float scale(float fontSize) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::array<int, 256> latinGlyphs_{}; // the common code points, looked up once
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

class TrueTypeFontMetrics : public FontMetrics {
public:
    explicit TrueTypeFontMetrics(std::shared_ptr<const TrueTypeFont> font) : font_(std::move(font)) {}
    float width(std::string_view utf8, float fontSize) const override { return font_->width(utf8, fontSize); }
    float lineHeight(float fontSize) const override { return font_->lineHeight(fontSize); }

private:
    std::shared_ptr<const TrueTypeFont> font_;
};

} // namespace vellorin
